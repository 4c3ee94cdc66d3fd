"""kestovar-cli import and font import when another program changes the
working file between the tool's read and its write: the tool stops, names the
file, writes nothing.
The change is made at a known point, the save's flush of its temporary file,
by a hook loaded into the tool (FLUSH_HOOK, an LD_PRELOAD library), and by a
program that takes no save lock (another kestovar-cli waits for the lock:
test_save_race), as a hex editor or a copy does."""

import os
import shlex
import sys

from PIL import Image

import font_sheet
from cli_case import WORKING_FILE, CliCase, demo_lines
from translation_files import imported, set_msgstr

FLUSH_HOOK = os.environ.get("FLUSH_HOOK", "")
CHANGED = f"import: {WORKING_FILE} was changed by another program since it was read; nothing was written"
REMOVED = f"import: {WORKING_FILE} was removed by another program since it was read; nothing was written"

# In place, the write time put back as `touch -r` does: only the content tells.
IN_PLACE = """
import os, sys
name = sys.argv[1]
info = os.stat(name)
with open(name, "r+b") as f:
    f.seek(int(sys.argv[2]))
    f.write(bytes([0x2A, 0x00]))
os.utime(name, ns=(info.st_atime_ns, info.st_mtime_ns))
"""

# Another import's result, saved as a copy would be: a new file moved over the working file.
MOVED_IN = f"cp theirs.gba moved.tmp && mv moved.tmp {WORKING_FILE}"


class ChangedWorkingFileTest(CliCase):

    def setUp(self):
        super().setUp()
        if not FLUSH_HOOK:
            self.skipTest("FLUSH_HOOK is not set")
        long_lines = [line for line in demo_lines() if line[3] >= 12]
        (self.mine, _, _, mine_length), (self.theirs, _, _, theirs_length) = long_lines[:2]
        self.assert_success(self.cli("export", "script.po"))
        po = self.read_text("script.po")
        self.write_text("mine.po", set_msgstr(po, self.mine, "Mine"))
        self.write_text("theirs.po", set_msgstr(po, self.theirs, "Theirs"))
        self.with_mine = imported(self.working_before, self.mine, mine_length, "Mine")
        self.with_theirs = imported(self.working_before, self.theirs, theirs_length, "Theirs")
        self.write_bytes("theirs.gba", self.with_theirs)

    def import_while(self, command, tool_args=("import", "mine.po")):
        """`import mine.po` (or `tool_args`), with `command` run in the folder at its save's flush."""
        env = dict(os.environ, LD_PRELOAD=FLUSH_HOOK, KESTOVAR_ON_FIRST_FLUSH=f"cd {shlex.quote(self.folder)} && "
                   f"{command} && touch hook-ran")
        # A tool built with AddressSanitizer wants its runtime loaded first.
        env["ASAN_OPTIONS"] = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "verify_asan_link_order=0"]))
        result = self.cli(*tool_args, env=env)
        self.assertTrue(os.path.exists(self.path("hook-ran")), result.stderr)
        return result

    def assert_nothing_left_behind(self, *more):
        self.assertEqual(sorted(os.listdir(self.folder)),
                         sorted(["Kestovar.gba", WORKING_FILE, "script.po", "mine.po", "theirs.po", "theirs.gba",
                                 "hook-ran", *more]))

    def test_a_file_moved_into_place_is_kept(self):
        other = MOVED_IN
        self.assert_failure(self.import_while(other), CHANGED)
        self.assertEqual(self.read_bytes(WORKING_FILE), self.with_theirs)
        self.assert_nothing_left_behind()

    def test_a_change_in_place_with_the_time_put_back_is_kept(self):
        at = self.theirs
        self.assert_failure(
            self.import_while(f"{shlex.quote(sys.executable)} -c {shlex.quote(IN_PLACE)} {WORKING_FILE} {at}"),
            CHANGED)
        expected = bytearray(self.working_before)
        expected[at:at + 2] = bytes([0x2A, 0x00])
        self.assertEqual(self.read_bytes(WORKING_FILE), bytes(expected))
        self.assert_nothing_left_behind()

    def test_a_removed_file_is_not_written_again(self):
        self.assert_failure(self.import_while(f"rm {WORKING_FILE}"), REMOVED)
        self.assertFalse(os.path.exists(self.path(WORKING_FILE)))

    def test_without_a_change_the_import_is_saved(self):
        self.assert_success(self.import_while("true"))
        self.assertEqual(self.read_bytes(WORKING_FILE), self.with_mine)
        self.assert_nothing_left_behind()

    def test_a_font_import_stops_too(self):
        self.assert_success(self.cli("font", "export", "sheet.png"))
        sheet = Image.open(self.path("sheet.png"))
        sheet.putpixel(font_sheet.glyph_pixel(0xFA, 1), 14)
        sheet.save(self.path("redrawn.png"), transparency=sheet.info["transparency"])
        self.assert_failure(self.import_while(MOVED_IN, ("font", "import", "redrawn.png")),
                            f"font import: {WORKING_FILE} was changed by another program since it was read; "
                            "nothing was written")
        self.assertEqual(self.read_bytes(WORKING_FILE), self.with_theirs)
        self.assert_nothing_left_behind("sheet.png", "redrawn.png")
