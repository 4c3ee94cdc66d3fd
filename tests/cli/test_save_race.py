"""Saves of the working file that race: two kestovar-cli imports of different
lines, and a font import beside an import, started together on the same file
many times. The saves take turns under the file's save lock, so every run
ends with each change either in the file and its command's exit 0, or not in
the file and its command's exit 1 saying that nothing was written. A save
that waits too long for the lock fails the same way."""

import fcntl
import os
import subprocess
import threading

from PIL import Image

import font_sheet
from cli_case import CLI, FONT_SHEET_BASE, GLYPH_SHEET_BYTES, WORKING_FILE, CliCase, demo_lines
from translation_files import _entry, imported, set_msgstr

TRIALS = 100
NOT_WRITTEN = ("nothing was written", "the file was not changed")
LOCK_FILE = WORKING_FILE + ".lock"
BUSY = f"{WORKING_FILE}: another program is saving this file"


class Change:
    """What one command changes: the bytes from `start` to `end` become
    those of `after`; `args` runs it."""

    def __init__(self, args, start, end, after):
        self.args, self.start, self.end, self.after = args, start, end, after

    def state_in(self, image, before):
        """'new', 'old' or 'broken': what the file holds of this change."""
        held = image[self.start:self.end]
        if held == self.after[self.start:self.end]:
            return "new"
        return "old" if held == before[self.start:self.end] else "broken"


class SaveRaceTest(CliCase):

    def setUp(self):
        super().setUp()
        long_lines = [line for line in demo_lines() if line[3] >= 12]
        self.assert_success(self.cli("export", "script.po"))
        po = self.read_text("script.po")
        header = po[:po.index("\n\n") + 2]
        self.changes = {}
        for name, (offset, _, _, length) in (("mine", long_lines[0]), ("theirs", long_lines[1])):
            # Only the one entry, so that a later import leaves the other line alone.
            self.write_text(f"{name}.po", header + _entry(set_msgstr(po, offset, name.title()), offset).group(0))
            self.changes[name] = Change(("import", f"{name}.po"), offset, offset + 2 * length,
                                        imported(self.working_before, offset, length, name.title()))
        self.assert_success(self.cli("font", "export", "sheet.png"))
        sheet = Image.open(self.path("sheet.png"))
        sheet.putpixel(font_sheet.glyph_pixel(0xFA, 1), 14)
        sheet.save(self.path("redrawn.png"), transparency=sheet.info["transparency"])
        self.assert_success(self.cli("font", "import", "redrawn.png"))
        self.changes["font"] = Change(("font", "import", "redrawn.png"), FONT_SHEET_BASE,
                                      FONT_SHEET_BASE + GLYPH_SHEET_BYTES, self.read_bytes(WORKING_FILE))
        self.assertNotEqual(self.changes["font"].after, self.working_before, "the redrawn glyph")
        self.write_bytes(WORKING_FILE, self.working_before)

    def race(self, first, second):
        """Both commands at once on a fresh working file, TRIALS times."""
        changes = [self.changes[first], self.changes[second]]
        outcomes = {}
        for trial in range(TRIALS):
            self.write_bytes(WORKING_FILE, self.working_before)
            runs = [subprocess.Popen([CLI, *change.args], cwd=self.folder, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.PIPE, encoding="utf-8") for change in changes]
            results = [(run.wait(timeout=60), run.stderr.read()) for run in runs]
            for run in runs:
                run.stderr.close()
            image = self.read_bytes(WORKING_FILE)
            for change, (code, stderr) in zip(changes, results):
                with self.subTest(trial=trial, command=" ".join(change.args)):
                    state = change.state_in(image, self.working_before)
                    # Exit 0 only for a change that is in the file; exit 1
                    # only for one that is not, and saying so.
                    self.assertEqual((code, state), (0, "new") if code == 0 else (1, "old"), stderr)
                    if code == 1:
                        self.assertTrue(any(words in stderr for words in NOT_WRITTEN), stderr)
            codes = tuple(code for code, _ in results)
            outcomes[codes] = outcomes.get(codes, 0) + 1
            rest = bytearray(image)
            for change in changes:
                rest[change.start:change.end] = self.working_before[change.start:change.end]
            self.assertEqual(bytes(rest), self.working_before, f"trial {trial}: bytes no command writes")
            self.assertEqual(sorted(os.listdir(self.folder)), self.files, f"trial {trial}: files left")
        # Neither failed both times: one of each pair saves in every trial.
        self.assertNotIn((1, 1), outcomes)
        return outcomes

    @property
    def files(self):
        return sorted(["Kestovar.gba", WORKING_FILE, "script.po", "mine.po", "theirs.po", "sheet.png",
                       "redrawn.png"])

    def test_two_imports_of_different_lines(self):
        self.race("mine", "theirs")

    def test_a_font_import_beside_an_import(self):
        self.race("font", "mine")

    def hold_lock(self):
        """The working file's save lock, as another save holds it."""
        lock = open(self.path(LOCK_FILE), "w")
        fcntl.lockf(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
        return lock

    def test_a_save_waits_a_bounded_time_for_the_lock_then_writes_nothing(self):
        lock = self.hold_lock()
        try:
            for change in ("mine", "font"):
                with self.subTest(change):
                    self.assert_failure(self.cli(*self.changes[change].args), BUSY, "the file was not changed")
                    self.assert_working_unchanged()
                    self.assertEqual(sorted(os.listdir(self.folder)), sorted(self.files + [LOCK_FILE]))
        finally:
            lock.close()

    def test_a_save_goes_on_once_the_lock_is_given_back(self):
        lock = self.hold_lock()
        release = threading.Timer(1.0, lock.close)
        release.start()
        try:
            self.assert_success(self.cli(*self.changes["mine"].args))
        finally:
            release.cancel()
            lock.close()
        self.assertEqual(self.read_bytes(WORKING_FILE), self.changes["mine"].after)
        self.assertEqual(sorted(os.listdir(self.folder)), self.files, "the lock file is removed after the save")
