"""kestovar-cli.exe with names and texts outside the ANSI code page, as a
translator in a folder "Tradução Jogo" meets them: the arguments arrive
whole (read from the wide command line), files whose names hold ç and ã
open and are written, the names the system gives back are UTF-8 in the
output as the script text is, and redirected output is the native tool's,
line ends aside; in a terminal, under a Polish locale (console code page 852),
the script's lines arrive with their letters whole."""

import os
import re
import shutil
import subprocess

from program_case import ProgramCase, Tools
from wine_session import run_in_terminal, run_to_files

CLI_TIMEOUT = 120
FOLDER = "Tradu\u00e7\u00e3o Jogo"
PO_FILE = "tradu\u00e7\u00e3o.po"
# A table named with a Polish letter whose codes 80 and 81 read as a Polish
# and a Cyrillic letter, neither of them in Windows-1252.
TABLE_FILE = "polski-\u0142.tbl"
NEW_LETTERS = {80: "\u0142", 81: "\u0436"}


def same_lines(data):
    return data.replace(b"\r\n", b"\n")


class ConsoleUnicodeTest(ProgramCase):

    def setUp(self):
        super().setUp()
        self.game = os.path.join(self.folder, FOLDER)
        os.mkdir(self.game)
        subprocess.run([Tools.make_demo_images, self.game], check=True, capture_output=True, timeout=60)
        subprocess.run([Tools.cli, "table", TABLE_FILE], cwd=self.game, check=True, capture_output=True,
                       timeout=60)
        with open(os.path.join(self.game, TABLE_FILE), encoding="utf-8") as file:
            lines = file.read().splitlines()
        for code, letter in NEW_LETTERS.items():
            lines[code] = "%02X00=%s" % (code, letter)
        with open(os.path.join(self.game, TABLE_FILE), "w", encoding="utf-8") as file:
            file.write("\n".join(lines) + "\n")

    def exe(self, *args, folder=None):
        return run_to_files(["wine", Tools.cli_exe, *args], CLI_TIMEOUT, cwd=folder or self.game,
                            env=self.session.env())

    def native(self, *args, folder=None):
        return subprocess.run([Tools.cli, *args], cwd=folder or self.game, capture_output=True, timeout=CLI_TIMEOUT)

    def assert_same(self, exe, native, what):
        self.assertEqual(exe.returncode, native.returncode, f"{what}: {exe.stderr!r}")
        self.assertEqual(same_lines(exe.stdout), native.stdout, what)
        return exe

    def test_a_letter_outside_windows_1252_is_found_through_a_table_so_named(self):
        for letter in NEW_LETTERS.values():
            args = ("--table", TABLE_FILE, "find", letter)
            self.assert_same(self.exe(*args), self.native(*args), f"find {letter}")
            self.assertIn(letter.encode(), self.native(*args).stdout, "the demo script holds both codes")
        args = ("--table", TABLE_FILE, "find", "--lines", NEW_LETTERS[81])
        self.assert_same(self.exe(*args), self.native(*args), "find --lines")

    def test_files_in_a_folder_with_accents_open_and_are_named_in_utf8(self):
        exported = self.exe("export", PO_FILE)
        self.assertEqual(exported.returncode, 0, exported.stderr)
        with open(os.path.join(self.game, PO_FILE), "rb") as file:
            po = file.read()
        os.remove(os.path.join(self.game, PO_FILE))
        self.assertEqual(self.native("export", PO_FILE).returncode, 0)
        with open(os.path.join(self.game, PO_FILE), "rb") as file:
            self.assertEqual(po, file.read(), "the PO file written under a name with ç and ã")
        self.assertEqual(same_lines(exported.stderr), self.native("export", PO_FILE).stderr)

        # From the folder above, every name through the folder's own.
        working = os.path.join(FOLDER, "Kestovar_Hack.gba")
        reference = os.path.join(FOLDER, "Kestovar.gba")
        args = ("--reference", reference, "--working", working, "lines", "--working")
        self.assert_same(self.exe(*args, folder=self.folder), self.native(*args, folder=self.folder), "lines")

        # A name the system completes (the full folder of a missing image)
        # comes out as UTF-8, as the name given does.
        missing = self.exe("--reference", reference, "--working", os.path.join(FOLDER, "absent.gba"), "lines",
                           "--working", folder=self.folder)
        self.assertEqual(missing.returncode, 1)
        message = missing.stderr.decode("utf-8")
        self.assertEqual(message.count(FOLDER), 2, message)
        self.assertIn("No such file or directory in ", message)

    def test_a_terminal_shows_the_letters_of_a_line_whole(self):
        # Short lines of the working script that hold a new letter, as the native tool writes them.
        args = ("--table", TABLE_FILE, "lines", "--working")
        native = self.native(*args)
        self.assertEqual(native.returncode, 0, native.stderr)
        script = [line for line in native.stdout.decode("utf-8").splitlines() if len(line) < 70]
        lines = []
        for letter in NEW_LETTERS.values():
            holding = [line for line in script if letter in line][:2]
            self.assertTrue(holding, f"a short line of the demo script shows {letter}")
            lines += holding

        env = dict(self.session.env(), LANG="pl_PL.UTF-8", LC_ALL="pl_PL.UTF-8")
        code, received = run_in_terminal(["wine", Tools.cli_exe, *args], CLI_TIMEOUT, cwd=self.game, env=env)
        self.assertEqual(code, 0, received[-2000:])
        shown = received.decode("utf-8", "replace")
        self.assertEqual(shown.count("\ufffd"), 0, "letters the terminal got in pieces")
        # The lines the terminal shows once its cursor and erase sequences are
        # taken out; it erases to the end of a line where spaces end it.
        shown = {line.rstrip() for line in re.sub(r"\x1b\[[0-9;?]*[A-Za-z]", "", shown).replace("\r", "").split("\n")}
        for line in lines:
            self.assertTrue(line.rstrip() in shown, f"the terminal shows {line!r}")
