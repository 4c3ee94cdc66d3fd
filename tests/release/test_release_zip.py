"""The Windows release as it is made: scripts/release.sh run in two fresh
clones of the commit, one in a folder whose path has a space, must give the
same zip byte for byte; and that zip holds what a user needs, in a fixed
form: the two programs and make-demo-images.exe with the version in their
file properties and no DLL beyond those of Windows itself, README.txt (the
guide for the Windows programs) and LICENSE.txt with Windows line ends.

Environment: KESTOVAR_SOURCE (the checkout; its HEAD commit is built),
KESTOVAR_VERSION (the build's version), KESTOVAR_RELEASE_OUT (where the zip is
left for the cases that run it under Wine). Only the Python standard library,
git, unzip and the MinGW binutils are used."""

import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest
import zipfile

SOURCE = os.environ.get("KESTOVAR_SOURCE", "")
VERSION = os.environ.get("KESTOVAR_VERSION", "")
OUT = os.environ.get("KESTOVAR_RELEASE_OUT", "")
ZIP_NAME = f"kestovar-{VERSION}-win32.zip"
BUILD_TIMEOUT = 900

# What the zip holds, in this order, with these modes.
ENTRIES = [("kestovar.exe", 0o755), ("kestovar-cli.exe", 0o755), ("make-demo-images.exe", 0o755),
           ("README.txt", 0o644), ("LICENSE.txt", 0o644)]
PROGRAMS = [name for name, _ in ENTRIES if name.endswith(".exe")]

# DLLs every Windows (XP on) has in its system folder; a program that needs
# any other (libgcc_s_*, libstdc++-6, libwinpthread-1, zlib1, libpng16...)
# does not start from the zip alone.
SYSTEM_DLLS = {
    "advapi32.dll", "comctl32.dll", "comdlg32.dll", "gdi32.dll", "kernel32.dll", "msvcrt.dll",
    "normaliz.dll", "ole32.dll", "oleaut32.dll", "shell32.dll", "shlwapi.dll", "user32.dll",
    "uxtheme.dll", "version.dll", "windowscodecs.dll", "ws2_32.dll",
}

# What only a developer's checkout has, which a guide for the zip's users must not send them to.
DEVELOPER_WORDS = ["build/", "./", "run.sh", "test.sh", "cmake", "kestovar-render", "cmp ", "| head",
                   "benchmark", "hyperfine", "kestovar-bench", "xdelta3", "scripts/"]
# Commands of Windows itself that the guide may use beside the zip's programs.
WINDOWS_COMMANDS = {"fc", "copy", "echo", "cd", "dir", "type"}


def run(command, cwd=None, timeout=120):
    return subprocess.run(command, cwd=cwd, check=True, stdin=subprocess.DEVNULL, capture_output=True,
                          timeout=timeout)


def readme_commands(text):
    """The commands README.txt shows typed at a prompt: the lines "> COMMAND"."""
    return [line.strip()[2:] for line in text.splitlines() if line.strip().startswith("> ")]


def build_in_clone(commit, folder, log):
    """Clones SOURCE into `folder`, checks out `commit` and runs
    scripts/release.sh there; the path of the zip it made."""
    run(["git", "clone", "--quiet", "--no-checkout", SOURCE, folder], timeout=300)
    run(["git", "-C", folder, "checkout", "--quiet", "--detach", commit])
    with open(log, "wb") as output:
        built = subprocess.run([os.path.join(folder, "scripts", "release.sh")], cwd=folder, stdin=subprocess.DEVNULL,
                               stdout=output, stderr=subprocess.STDOUT, timeout=BUILD_TIMEOUT)
    if built.returncode != 0:
        with open(log, encoding="utf-8", errors="replace") as output:
            tail = output.read()[-3000:]
        raise AssertionError(f"release.sh in {folder} failed with {built.returncode} (log {log}):\n{tail}")
    return os.path.join(folder, "dist", ZIP_NAME)


class ReleaseZipTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        for name, value in (("KESTOVAR_SOURCE", SOURCE), ("KESTOVAR_VERSION", VERSION), ("KESTOVAR_RELEASE_OUT", OUT)):
            if not value:
                raise unittest.SkipTest(f"{name} is not set")
        cls.commit = run(["git", "-C", SOURCE, "rev-parse", "HEAD"]).stdout.decode().strip()
        cls.commit_time = int(run(["git", "-C", SOURCE, "log", "-1", "--format=%ct", cls.commit]).stdout)
        cls.root = tempfile.mkdtemp(prefix="kestovar-release-")
        cls.clones = [os.path.join(cls.root, "one"), os.path.join(cls.root, "two with space")]
        os.makedirs(OUT, exist_ok=True)
        try:
            cls.zips = []
            for index, clone in enumerate(cls.clones):
                made = build_in_clone(cls.commit, clone, os.path.join(OUT, f"build-{index}.log"))
                with open(made, "rb") as file:
                    cls.zips.append(file.read())
        except BaseException:
            shutil.rmtree(cls.root, ignore_errors=True)
            raise
        # The zip the cases under Wine unpack; an old one goes first, so that
        # they never run a zip of another commit.
        left = os.path.join(OUT, ZIP_NAME)
        if os.path.exists(left):
            os.remove(left)
        cls.unpacked = os.path.join(cls.root, "unpacked")
        os.makedirs(cls.unpacked)
        run(["unzip", "-q", os.path.join(cls.clones[0], "dist", ZIP_NAME), "-d", cls.unpacked])

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root, ignore_errors=True)

    def committed(self, path):
        """A file of the commit that was built."""
        return run(["git", "-C", SOURCE, "show", f"{self.commit}:{path}"]).stdout

    def entry_bytes(self, name):
        with open(os.path.join(self.unpacked, name), "rb") as file:
            return file.read()

    def test_two_clones_give_the_same_bytes(self):
        self.assertEqual(len(self.zips[0]), len(self.zips[1]), "the two zips differ in size")
        self.assertTrue(self.zips[0] == self.zips[1], "the two zips differ")
        # Only a zip both clones agree on goes on to the cases under Wine.
        shutil.copyfile(os.path.join(self.clones[0], "dist", ZIP_NAME), os.path.join(OUT, ZIP_NAME))

    def test_entries_in_a_fixed_order_with_the_commits_time_and_fixed_modes(self):
        # Zip times have a resolution of 2 s and no time zone.
        commit = time.gmtime(self.commit_time)
        expected_time = commit[:5] + (commit[5] - commit[5] % 2,)
        with zipfile.ZipFile(os.path.join(self.clones[1], "dist", ZIP_NAME)) as archive:
            infos = archive.infolist()
            self.assertEqual([info.filename for info in infos], [name for name, _ in ENTRIES])
            for info, (name, mode) in zip(infos, ENTRIES):
                with self.subTest(entry=name):
                    self.assertEqual(info.date_time, expected_time)
                    self.assertEqual(info.external_attr >> 16, 0o100000 | mode)
                    self.assertEqual(info.compress_type, zipfile.ZIP_DEFLATED)
            self.assertIsNone(archive.testzip())

    def test_no_folder_of_the_build_and_no_link_time_in_the_programs(self):
        for name in ("kestovar.exe", "kestovar-cli.exe"):
            data = self.entry_bytes(name)
            # The COFF header after "PE\0\0": machine (2 bytes), sections (2), time stamp (4).
            pe = int.from_bytes(data[0x3C:0x40], "little")
            self.assertEqual(data[pe:pe + 4], b"PE\0\0", name)
            self.assertEqual(int.from_bytes(data[pe + 8:pe + 12], "little"), 0, f"{name}: a link time stamp")
            for folder in self.clones:
                with self.subTest(program=name, folder=folder):
                    self.assertNotIn(folder.encode(), data)

    def test_programs_import_only_dlls_of_windows(self):
        for name in PROGRAMS:
            with self.subTest(program=name):
                dump = run(["i686-w64-mingw32-objdump", "-p", os.path.join(self.unpacked, name)]).stdout.decode()
                dlls = {found.lower() for found in re.findall(r"DLL Name: (\S+)", dump)}
                self.assertIn("kernel32.dll", dlls, "no import table read")
                self.assertEqual(dlls - SYSTEM_DLLS, set(), "DLLs that Windows does not provide")

    def test_programs_carry_the_version_in_their_file_properties(self):
        major, minor, patch = VERSION.split(".")
        for name in PROGRAMS:
            with self.subTest(program=name):
                # windres reads the resources back out of the program.
                rc = run(["i686-w64-mingw32-windres", "-i", os.path.join(self.unpacked, name), "-O", "rc"]).stdout
                rc = rc.decode("latin-1")
                self.assertIn("VERSIONINFO", rc)
                self.assertIn(f"FILEVERSION {major}, {minor}, {patch}, 0", rc)
                self.assertIn(f"PRODUCTVERSION {major}, {minor}, {patch}, 0", rc)
                self.assertIn(f'VALUE "FileVersion", "{VERSION}"', rc)
                self.assertIn(f'VALUE "ProductVersion", "{VERSION}"', rc)
                self.assertIn(f'VALUE "OriginalFilename", "{name}"', rc)

    def test_readme_is_the_windows_guide_with_windows_line_ends(self):
        data = self.entry_bytes("README.txt")
        self.assertIsNone(re.search(rb"(?<!\r)\n", data), "a line end without CR")
        text = data.decode("utf-8").replace("\r\n", "\n")
        self.assertTrue(text.startswith(f"# Kestovar Script Viewer\n\nVersion {VERSION}\n"), text[:200])
        guide = self.committed("docs/windows-guide.txt").decode("utf-8")
        self.assertEqual(text.replace(f"\nVersion {VERSION}\n", "", 1), guide)
        for word in DEVELOPER_WORDS:
            self.assertNotIn(word, text, "a developer's word in the user's guide")

    def test_every_command_of_the_readme_is_a_program_of_the_zip_or_of_windows(self):
        commands = readme_commands(self.entry_bytes("README.txt").decode("utf-8"))
        self.assertGreater(len(commands), 10, "the guide's commands")
        programs = {name[: -len(".exe")] for name in PROGRAMS}
        for command in commands:
            with self.subTest(command=command):
                self.assertIn(command.split()[0], programs | WINDOWS_COMMANDS)
        for program in programs - {"kestovar"}:
            self.assertTrue(any(command.split()[0] == program for command in commands),
                            f"the guide never shows {program}")

    def test_license_is_mit_with_windows_line_ends(self):
        data = self.entry_bytes("LICENSE.txt")
        self.assertIsNone(re.search(rb"(?<!\r)\n", data), "a line end without CR")
        text = data.decode("utf-8")
        self.assertTrue(text.startswith("MIT License\r\n"))
        self.assertIn("Copyright (c) 2026 The Kestovar authors\r\n", text)
        self.assertEqual(data, self.committed("LICENSE").replace(b"\n", b"\r\n"))


if __name__ == "__main__":
    unittest.main()
