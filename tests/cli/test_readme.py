"""Every command of the README's shell blocks, run as a reader would type
them: each block line by line in one shell, in a scratch folder holding the
demo images (where the README says `cd build/demo`), each exit status
checked. The commands are read from the README itself, so it cannot drift
from what the tool does. A line whose program is not installed here (or that
needs Wine's display, or is a script that builds) is skipped, not failed."""

import os
import re
import shlex
import shutil
import subprocess
import tempfile
import unittest

from cli_case import CLI, MAKE_DEMO_IMAGES

README = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "README.md")
BLOCK = re.compile(r"^```(?:sh|bash|console)\n(.*?)^```", re.MULTILINE | re.DOTALL)
# "(exit N)" in a line's comment: the status that line is documented to end with.
DOCUMENTED_EXIT = re.compile(r"\(exit (\d+)\)")
SHELL_WORDS = {"cd", "echo", "cat", "cmp", "cp", "mv", "rm", "head", "tail", "grep", "ls", "test", "["}


def split_comment(line):
    """(command, comment) of one shell line: the comment starts at a # that
    begins a word outside quotes."""
    quote = None
    for at, char in enumerate(line):
        if quote:
            quote = None if char == quote else quote
        elif char in "\"'":
            quote = char
        elif char == "#" and (at == 0 or line[at - 1].isspace()):
            return line[:at].strip(), line[at + 1:]
    return line.strip(), ""


def readme_commands():
    """[(block number, README line, command, expected exit status)] of every shell block."""
    with open(README, encoding="utf-8") as file:
        text = file.read()
    commands = []
    for number, block in enumerate(BLOCK.finditer(text)):
        first_line = text.count("\n", 0, block.start(1)) + 1
        for offset, line in enumerate(block.group(1).splitlines()):
            command, comment = split_comment(line)
            if command:
                documented = DOCUMENTED_EXIT.search(comment)
                commands.append((number, first_line + offset, command, int(documented.group(1)) if documented else 0))
    return commands


def program_of(command):
    words = shlex.split(command)
    while words and re.match(r"^\w+=", words[0]):
        words = words[1:]
    return words[0] if words else ""


class ReadmeTest(unittest.TestCase):

    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="kestovar-readme-")
        self.addCleanup(shutil.rmtree, self.scratch, True)
        # The tools under the names the README uses.
        self.bin = os.path.join(self.scratch, "bin")
        os.mkdir(self.bin)
        os.symlink(os.path.abspath(CLI), os.path.join(self.bin, "kestovar-cli"))
        os.symlink(os.path.abspath(MAKE_DEMO_IMAGES), os.path.join(self.bin, "make-demo-images"))
        if os.environ.get("KESTOVAR_RENDER"):
            os.symlink(os.path.abspath(os.environ["KESTOVAR_RENDER"]), os.path.join(self.bin, "kestovar-render"))
        self.env = dict(os.environ, PATH=self.bin + os.pathsep + os.environ.get("PATH", ""), LC_ALL="C.UTF-8")

    def runnable(self, command):
        program = program_of(command)
        # The programs, the whole test run and the release build are not
        # run from here: they have tests of their own.
        if program in ("wine", "./run.sh", "./test.sh") or program.startswith(("build", "scripts/")):
            return False
        return program in SHELL_WORDS or shutil.which(program, path=self.env["PATH"]) is not None

    def test_the_readme_has_its_commands(self):
        commands = readme_commands()
        programs = {program_of(command) for _, _, command, _ in commands}
        self.assertIn("kestovar-cli", programs)
        self.assertGreaterEqual(len(commands), 10)

    def test_every_command_of_every_shell_block(self):
        blocks = {}
        for number, line, command, status in readme_commands():
            blocks.setdefault(number, []).append((line, command, status))
        for number, commands in blocks.items():
            with self.subTest(block=number, first_line=commands[0][0]):
                self.run_block(number, commands)

    def run_block(self, number, commands):
        folder = os.path.join(self.scratch, f"block{number}")
        os.mkdir(folder)
        subprocess.run([MAKE_DEMO_IMAGES, folder], check=True, stdout=subprocess.DEVNULL)
        codes = os.path.join(self.scratch, f"codes{number}")
        script = ["set +e", f"cd {shlex.quote(folder)}"]
        taken = []
        for line, command, status in commands:
            if command == "cd build/demo":
                command = f"cd {shlex.quote(folder)}"
            if not self.runnable(command):
                continue
            taken.append((line, command, status))
            script += [command, f'echo "{line} $?" >> {shlex.quote(codes)}']
        if not taken:
            self.skipTest(f"README.md:{commands[0][0]}: nothing in this block runs here ({commands[0][1]})")
        result = subprocess.run(["bash", "-c", "\n".join(script)], cwd=folder, env=self.env, capture_output=True,
                                text=True, timeout=600, stdin=subprocess.DEVNULL)
        self.assertNotIn("command not found", result.stderr)
        with open(codes, encoding="utf-8") as file:
            statuses = dict(line.split() for line in file)
        for line, command, status in taken:
            self.assertEqual(int(statuses.get(str(line), -1)), status,
                             f"README.md:{line}: {command}\n{result.stdout[-2000:]}\n{result.stderr[-2000:]}")
