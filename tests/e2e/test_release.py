"""The release zip as a translator on Windows meets it: unpacked with unzip
into a folder whose name has spaces and non-ASCII letters, the demo images put
beside the programs, and both programs run from there under Wine:
kestovar-cli.exe says its version and exports what the native tool exports,
kestovar.exe opens its window on the images and shows page 0; and every
command README.txt shows at a prompt runs, in its order, from a second copy
unpacked into a folder of its own, as the guide tells a user to try the demo.

The zip is the one release.reproducible built and checked (environment
KESTOVAR_RELEASE_ZIP)."""

import os
import shlex
import subprocess

from program_case import ProgramCase, Tools
from wine_session import run_to_files

ZIP = os.environ.get("KESTOVAR_RELEASE_ZIP", "")
VERSION = os.environ.get("KESTOVAR_VERSION", "")
CLI_TIMEOUT = 120
# Where a user might unpack it: spaces, accented Latin letters and Cyrillic.
FOLDER_NAME = "Kestovar Übersetzung ñ – Перевод"


class ReleaseZipTest(ProgramCase):

    def setUp(self):
        super().setUp()
        self.assertTrue(os.path.isfile(ZIP), f"no release zip at {ZIP!r} (release.reproducible makes it)")
        # ProgramCase's clean-up removes the case folder, and this one in it.
        self.folder = os.path.join(self.folder, FOLDER_NAME)
        os.mkdir(self.folder)
        subprocess.run(["unzip", "-q", ZIP, "-d", self.folder], check=True, stdin=subprocess.DEVNULL,
                       capture_output=True, timeout=60)
        self.write_demo_images()

    def wine(self, program, *args):
        """(exit code, stdout, stderr) of a program of the zip run under Wine in the folder."""
        result = run_to_files(["wine", self.path(program), *args], CLI_TIMEOUT, cwd=self.folder,
                              env=self.session.env())
        return result.returncode, result.stdout, result.stderr

    def test_console_tool_says_its_version_and_exports_as_the_native_one(self):
        self.assertRegex(VERSION, r"^\d+\.\d+\.\d+$", "KESTOVAR_VERSION is not set")
        self.assertEqual(self.wine("kestovar-cli.exe", "--version"), (0, f"kestovar-cli {VERSION}\n".encode(), b""))

        for name in ("zip.po", "zip.csv"):
            with self.subTest(file=name):
                code, _, err = self.wine("kestovar-cli.exe", "export", name)
                self.assertEqual(code, 0, err)
                native = "native." + name.split(".")[1]
                subprocess.run([Tools.cli, "export", native], cwd=self.folder, check=True, capture_output=True,
                               timeout=CLI_TIMEOUT)
                data = self.read_bytes(name)
                self.assertGreater(len(data), 100_000, "an export of the whole demo script")
                self.assertEqual(data, self.read_bytes(native))

    def test_every_command_of_the_readme_runs_in_a_copy_of_its_own(self):
        demo = os.path.join(self.folder, "Kestovar demo")
        os.mkdir(demo)
        subprocess.run(["unzip", "-q", ZIP, "-d", demo], check=True, stdin=subprocess.DEVNULL,
                       capture_output=True, timeout=60)
        with open(os.path.join(demo, "README.txt"), encoding="utf-8") as file:
            commands = [line.strip()[2:] for line in file if line.strip().startswith("> ")]
        self.assertGreater(len(commands), 10)
        for command in commands:
            with self.subTest(command=command):
                # As cmd takes them from the prompt; Wine's own quoting of one
                # argument would hide the user's quotes from cmd.
                words = shlex.split(command)
                if words[0] == "fc":
                    # Wine's fc compares nothing and says nothing; the files are compared here.
                    self.assertEqual(words[1], "/b")
                    with open(os.path.join(demo, words[2]), "rb") as one, open(os.path.join(demo, words[3]), "rb") as two:
                        self.assertEqual(one.read(), two.read(), command)
                    continue
                result = run_to_files(["wine", "cmd", "/c", *words], CLI_TIMEOUT, cwd=demo, env=self.session.env())
                self.assertEqual(result.returncode, 0, result.stderr)
        # What the commands wrote is what the native tool makes of the same images.
        native = subprocess.run([Tools.cli, "lines"], cwd=demo, check=True, capture_output=True, timeout=CLI_TIMEOUT)
        with open(os.path.join(demo, "lines.txt"), "rb") as file:
            self.assertEqual(file.read().replace(b"\r\n", b"\n"), native.stdout)
        for name in ("pt.po", "game.tbl", "font.png", "proof.html", "pt.bps", "test.gba"):
            self.assertTrue(os.path.getsize(os.path.join(demo, name)) > 0, name)

    def test_window_opens_on_the_images_beside_it(self):
        self.start_program(["wine", self.path("kestovar.exe")])
        self.wait_main_window()
        self.assert_window_shows(self.expected_picture(0, False, self.client_size()), "page 0")
        self.close_main_window()
