"""The base of the kestovar-cli cases: a fresh folder holding the demo
images for each test, the program run there as a user would run it, and what
the tests know of the script on their own (lines, texts) to check it by."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import script_text  # noqa: E402

CLI = os.environ.get("KESTOVAR_CLI", "kestovar-cli")
MAKE_DEMO_IMAGES = os.environ.get("MAKE_DEMO_IMAGES", "make-demo-images")
REFERENCE_FILE = "Kestovar.gba"
WORKING_FILE = "Kestovar_Hack.gba"
IMAGE_SIZE = 0x800000
FIRST_PAGE_OFFSET = 0x94460
LINES_PER_PAGE = 30
LAST_PAGE_INDEX = 998
REACHABLE_LINES = LINES_PER_PAGE + LAST_PAGE_INDEX * (LINES_PER_PAGE - 1)
# The glyph sheet: font pixels, which the layout reads as units like any bytes.
FONT_SHEET_BASE = 0x7210C0
GLYPH_SHEET_BYTES = 8 * 2048

_demo_folder = None


def demo_folder():
    """A folder holding the demo images, made once per process."""
    global _demo_folder
    if _demo_folder is None:
        _demo_folder = tempfile.mkdtemp(prefix="kestovar-cli-demo-")
        subprocess.run([MAKE_DEMO_IMAGES, _demo_folder], check=True, stdout=subprocess.DEVNULL)
    return _demo_folder


def unit_at(image, offset):
    return image[offset] | image[offset + 1] << 8


def units_text(units):
    """The text the tool writes for units: table characters, <XXXX> for the rest."""
    return "".join(script_text.CHARACTERS[u] if u < 93 else f"<{u:04X}>" for u in units)


def script_lines(reference):
    """(offset, page, line, length) of every line the view can reach, each
    once, worked out here from the unit rules alone."""
    lines = []
    pos = FIRST_PAGE_OFFSET
    k = 0
    while k < REACHABLE_LINES and pos < IMAGE_SIZE:
        end = pos
        while end < IMAGE_SIZE and script_text.is_char_unit(reference, end):
            end += 2
        page, line = (0, k) if k < LINES_PER_PAGE else (1 + (k - 30) // 29, 1 + (k - 30) % 29)
        lines.append((pos, page, line, (end - pos) // 2))
        pos = end
        while pos < IMAGE_SIZE and not script_text.is_char_unit(reference, pos):
            pos += 2
        k += 1
    return lines


_demo_lines = None


def demo_lines():
    global _demo_lines
    if _demo_lines is None:
        with open(os.path.join(demo_folder(), REFERENCE_FILE), "rb") as f:
            _demo_lines = script_lines(f.read())
    return _demo_lines


def to_translate(reference, lines):
    """The lines export and diff take: some character that is not the space
    (unit 0), starting outside the glyph sheet."""
    return [(o, p, l, n) for o, p, l, n in lines
            if n and any(reference[o:o + 2 * n]) and not FONT_SHEET_BASE <= o < FONT_SHEET_BASE + GLYPH_SHEET_BYTES]


def line_units(image, offset, length):
    return [unit_at(image, offset + 2 * i) for i in range(length)]


class CliCase(unittest.TestCase):
    """kestovar-cli in a fresh folder holding copies of the demo images."""

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="kestovar-cli-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        for name in (REFERENCE_FILE, WORKING_FILE):
            shutil.copyfile(os.path.join(demo_folder(), name), self.path(name))
        self.reference = self.read_bytes(REFERENCE_FILE)
        self.working_before = self.read_bytes(WORKING_FILE)

    def path(self, name):
        return os.path.join(self.folder, name)

    def read_bytes(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def write_bytes(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data)

    def write_text(self, name, text):
        self.write_bytes(name, text.encode("utf-8"))

    def read_text(self, name):
        return self.read_bytes(name).decode("utf-8")

    def cli(self, *args, input_text=None, env=None):
        """Runs the tool in the case's folder (in `env`, if given, in place of
        this process's environment); stdout and stderr as text."""
        return subprocess.run([CLI, *args], cwd=self.folder, capture_output=True, timeout=120,
                              input=input_text, encoding="utf-8", errors="strict", env=env)

    def assert_success(self, result):
        self.assertEqual(result.returncode, 0, result.stderr)
        return result

    def assert_failure(self, result, *fragments):
        """Exit 1, nothing on stdout, each fragment in the messages."""
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertEqual(result.stdout, "")
        for fragment in fragments:
            self.assertIn(fragment, result.stderr)
        return result

    def assert_usage_error(self, result, *fragments):
        """Exit 2, the usage on stderr, nothing on stdout."""
        self.assertEqual(result.returncode, 2, result.stderr)
        self.assertEqual(result.stdout, "")
        self.assertIn("usage: kestovar-cli", result.stderr)
        for fragment in fragments:
            self.assertIn(fragment, result.stderr)
        return result

    def assert_working_unchanged(self):
        self.assertEqual(self.read_bytes(WORKING_FILE), self.working_before, "the working file changed")
