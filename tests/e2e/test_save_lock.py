"""SAVE FILE beside kestovar-cli: the window's save and the console's take
turns under the working file's save lock (the window's LockFileEx, which
Wine passes on to the system, meets the console tool's lock). A save that
another holds off waits, then goes on; held off too long it warns and writes
nothing; a lock file that is a link, a FIFO or a folder fails the save and
is left as it is, never followed; and SAVE FILE pressed while an import runs
never loses a change that either reports saved."""

import fcntl
import os
import re
import shutil
import stat
import subprocess
import threading
import time

import script_text
from editor_case import DIALOG, IDC_SAVE, SAVE_FAILED_TEXT, EditorCase
from program_case import EXIT_TIMEOUT, PAINT_TIMEOUT, WORKING_FILE, Tools
from wine_session import poll

LOCK_FILE = WORKING_FILE + ".lock"
SEARCH_TEXT = "glace du pont"
NEW_TEXT = "Le pont glisse"
# The line the console import translates (page 0, line 0).
OTHER_LINE = "0094460"
OTHER_TEXT = "Chapitre 1: Une aube nouvelle"
# How long after SAVE FILE the import starts, trial by trial, so that either
# save may come first.
IMPORT_DELAYS = (0.0, 0.05, 0.15, 0.3)


class SaveLockTest(EditorCase):

    def replace_in_window(self):
        """The demo string replaced in the window's copy; the dialog and that copy."""
        string = self.demo_string(SEARCH_TEXT)
        dialog = self.open_editor()
        self.search(dialog, SEARCH_TEXT)
        self.wait_controls(self.found_controls(*string), f'Search for "{SEARCH_TEXT}"')
        return dialog, self.replace(dialog, *string, NEW_TEXT)

    def hold_lock(self):
        """The working file's save lock, as a console save holds it."""
        lock = open(self.path(LOCK_FILE), "w")
        fcntl.lockf(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
        self.addCleanup(lock.close)
        return lock

    def test_a_save_waits_while_another_holds_the_lock(self):
        dialog, mine = self.replace_in_window()
        lock = self.hold_lock()
        self.probe.click(DIALOG, IDC_SAVE)
        time.sleep(1.5)
        self.assertEqual(self.read_working_file(), self.working_before, "the working file while the lock is held")
        lock.close()
        self.wait_working_file(mine)
        self.assertIsNone(self.probe.message_box("Error"), "a warning after the wait")
        poll(lambda: not os.path.exists(self.path(LOCK_FILE)), PAINT_TIMEOUT, "the lock file to go")
        self.assertEqual(sorted(os.listdir(self.folder)), sorted(self.files_before), "files after the save")
        self.close_editor(dialog)
        self.close_main_window()

    def test_a_save_held_off_too_long_warns_and_writes_nothing(self):
        dialog, _ = self.replace_in_window()
        self.hold_lock()
        self.probe.click(DIALOG, IDC_SAVE)
        self.assertEqual(self.dismiss_warning(), SAVE_FAILED_TEXT)
        self.assertEqual(self.read_working_file(), self.working_before, "the working file after the warning")
        self.assertEqual(sorted(os.listdir(self.folder)), sorted([*self.files_before, LOCK_FILE]),
                         "files after the warning")
        self.close_editor(dialog)
        self.close_main_window_unsaved()

    def test_a_lock_file_that_is_a_link_a_fifo_or_a_folder_fails_the_save_and_is_left(self):
        dialog, mine = self.replace_in_window()
        lock = self.path(LOCK_FILE)
        outside = self.path("outside.txt")
        cases = [
            ("a link to nothing", lambda: os.symlink("outside.txt", lock), os.path.islink),
            ("a FIFO", lambda: os.mkfifo(lock), lambda p: stat.S_ISFIFO(os.lstat(p).st_mode)),
            ("a folder", lambda: os.mkdir(lock), os.path.isdir),
        ]
        for what, make, still in cases:
            with self.subTest(what):
                make()
                self.probe.click(DIALOG, IDC_SAVE)
                self.assertEqual(self.dismiss_warning(), SAVE_FAILED_TEXT)
                self.assertEqual(self.read_working_file(), self.working_before, "the working file after the warning")
                self.assertTrue(still(lock), "the lock file's name is left as it was")
                self.assertFalse(os.path.lexists(outside), "the link was followed")
                if what == "a folder":
                    shutil.rmtree(lock)
                else:
                    os.remove(lock)
        # With the name free again, the save goes through.
        self.probe.click(DIALOG, IDC_SAVE)
        self.wait_working_file(mine)
        self.close_editor(dialog)
        self.close_main_window()

    def test_save_file_beside_a_console_import(self):
        subprocess.run([Tools.cli, "export", "script.po"], cwd=self.folder, check=True, capture_output=True,
                       timeout=120)
        self.write_po_with_line("script.po", OTHER_LINE, OTHER_TEXT, "edited.po")
        os.remove(self.path("script.po"))
        # Only the header and the one entry: an import that comes after the
        # window's save leaves the window's line alone.
        with open(self.path("edited.po"), encoding="utf-8") as file:
            po = file.read()
        entry = re.search(rf'msgctxt "{OTHER_LINE}"\nmsgid ".*"\nmsgstr ".*"\n', po)
        with open(self.path("edited.po"), "w", encoding="utf-8") as file:
            file.write(po[:po.index("\n\n") + 2] + entry.group(0))
        for trial, delay in enumerate(IMPORT_DELAYS):
            if trial > 0:
                with open(self.path(WORKING_FILE), "wb") as file:
                    file.write(self.working_before)
                self.start_program()
                self.window = self.wait_main_window()
            self.race_once(delay, f"trial {trial} (import {delay} s after SAVE FILE)")

    def race_once(self, delay, trial):
        """SAVE FILE and an import at once, what each said checked against the file."""
        dialog, _ = self.replace_in_window()
        result = {}

        def run_import():
            time.sleep(delay)
            result["import"] = subprocess.run([Tools.cli, "import", "edited.po"], cwd=self.folder,
                                              capture_output=True, encoding="utf-8", timeout=120)

        other = threading.Thread(target=run_import)
        self.probe.click(DIALOG, IDC_SAVE)
        other.start()
        other.join(timeout=130)
        imported = result["import"]
        self.assertIn(imported.returncode, (0, 1), imported.stderr)

        def window_has_text():
            return script_text.find_units(self.read_working_file() or b"", NEW_TEXT) is not None

        # The window either saved (its text reaches the file) or found the
        # import's file and asks before it overwrites it.
        try:
            poll(lambda: self.probe.message_box("Error") or window_has_text(), PAINT_TIMEOUT,
                 "the window's save or its question")
        except AssertionError as failure:
            image = self.read_working_file() or b""
            raise AssertionError(f"{trial}: {failure}; the import said {imported.returncode} {imported.stderr!r}, "
                                 f"the file holds its text: {script_text.find_units(image, OTHER_TEXT) is not None}, "
                                 f"is as before: {image == self.working_before}") from None
        asked = self.probe.message_box("Error") is not None
        image = self.read_working_file()
        import_in_file = script_text.find_units(image, OTHER_TEXT) is not None
        window_in_file = script_text.find_units(image, NEW_TEXT) is not None
        if imported.returncode == 0:
            self.assertTrue(import_in_file, f"the import said it saved: {imported.stderr}")
        else:
            self.assertIn("nothing was written", imported.stderr)
            self.assertFalse(import_in_file, "the import said it wrote nothing")
        if asked:
            self.assertEqual(imported.returncode, 0, "the window asks only after the import saved")
            self.assertFalse(window_in_file, "the window's copy before the answer")
            self.dismiss_message_box("Error")
            poll(lambda: not self.probe.exists("Error"), EXIT_TIMEOUT, "the question to go")
            self.assertEqual(self.read_working_file(), image, "the working file after No")
        else:
            self.assertTrue(window_in_file, "the window saved without a question")
        self.assertFalse(os.path.exists(self.path(LOCK_FILE)), "the lock file after both saves")
        self.close_editor(dialog)
        self.close_main_window()
