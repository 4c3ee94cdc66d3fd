"""The release zip as a translator on Windows meets it: unpacked with unzip
into a folder whose name has spaces and non-ASCII letters, the demo images put
beside the programs, and both programs run from there under Wine:
kestovar-cli.exe says its version and exports what the native tool exports,
kestovar.exe opens its window on the images and shows page 0.

The zip is the one release.reproducible built and checked (environment
KESTOVAR_RELEASE_ZIP)."""

import os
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

    def test_window_opens_on_the_images_beside_it(self):
        self.start_program(["wine", self.path("kestovar.exe")])
        self.wait_main_window()
        self.assert_window_shows(self.expected_picture(0, False, self.client_size()), "page 0")
        self.close_main_window()
