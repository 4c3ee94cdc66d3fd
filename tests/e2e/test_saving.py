"""SAVE FILE against names that could turn the save against the translator's
files: a link (symbolic or hard) to the reference file where the save puts
its temporary file, a working file that is a symbolic link, and one that is
a FIFO."""

import hashlib
import os
import stat

from editor_case import DIALOG, IDC_SAVE, SAVE_FAILED_TEXT, EditorCase
from program_case import REFERENCE_FILE, WORKING_FILE

# Where the save writes before the working file is replaced.
TEMPORARY_FILE = WORKING_FILE + ".saving"
# A string on page 0 of the demo script and the replacement that SAVE FILE writes.
SEARCH_TEXT = "glace du pont"
NEW_TEXT = "Le pont glisse"


class SaveCase(EditorCase):

    def replace_and_save(self):
        """Replaces a string in memory and presses SAVE FILE; returns the
        dialog and what the working file must now hold."""
        string = self.demo_string(SEARCH_TEXT)
        dialog = self.open_editor()
        self.search(dialog, SEARCH_TEXT)
        self.wait_controls(self.found_controls(*string), f'Search for "{SEARCH_TEXT}"')
        working_after = self.replace(dialog, *string, NEW_TEXT)
        self.probe.click(DIALOG, IDC_SAVE)
        self.wait_working_file(working_after)
        self.assertIsNone(self.probe.message_box("Error"), "a warning after the save that worked")
        return dialog, working_after


class TemporaryNameTest(SaveCase):
    """Whatever holds the temporary name is replaced by name, never written through."""

    def check_save_past(self, make_link):
        reference = self.files_before[REFERENCE_FILE]
        make_link(REFERENCE_FILE, self.path(TEMPORARY_FILE))
        dialog, _ = self.replace_and_save()
        self.assertEqual(self.folder_digest()[REFERENCE_FILE], reference, "the reference file after the save")
        self.assertEqual(os.stat(self.path(REFERENCE_FILE)).st_nlink, 1, "names of the reference file")
        self.assertEqual(sorted(os.listdir(self.folder)), sorted(self.files_before), "files after the save")
        self.close_editor(dialog)
        self.close_main_window()

    def test_a_symbolic_link_to_the_reference_file(self):
        self.check_save_past(os.symlink)

    def test_a_hard_link_to_the_reference_file(self):
        self.check_save_past(lambda target, name: os.link(self.path(target), name))


class LinkedWorkingFileTest(SaveCase):
    """The working file is a symbolic link to the translator's own file."""

    LINKED_FILE = "translation.gba"

    def prepare_folder(self):
        os.rename(self.path(WORKING_FILE), self.path(self.LINKED_FILE))
        os.symlink(self.LINKED_FILE, self.path(WORKING_FILE))

    def test_the_save_replaces_the_file_the_link_points_to(self):
        dialog, working_after = self.replace_and_save()
        self.assertEqual(os.readlink(self.path(WORKING_FILE)), self.LINKED_FILE, "the link after the save")
        with open(self.path(self.LINKED_FILE), "rb") as file:
            self.assertEqual(file.read(), working_after, "the linked file after the save")
        self.assertEqual(sorted(os.listdir(self.folder)), sorted(self.files_before), "files after the save")
        self.close_editor(dialog)
        self.close_main_window()


class FifoWorkingFileTest(EditorCase):
    """A FIFO as the working file: Wine opens it (and reads nothing), so the
    program itself must take it for a file that does not open."""

    # The start-up warning is the one about a file that does not open.
    missing_files = (WORKING_FILE,)

    def prepare_folder(self):
        os.mkfifo(self.path(WORKING_FILE))

    def folder_digest(self):
        """As for the other cases, with the FIFO named by its type: reading it would block."""
        digest = {}
        for name in sorted(os.listdir(self.folder)):
            if stat.S_ISFIFO(os.lstat(self.path(name)).st_mode):
                digest[name] = "fifo"
            else:
                with open(self.path(name), "rb") as file:
                    digest[name] = hashlib.sha256(file.read()).hexdigest()
        return digest

    def test_the_fifo_is_not_loaded_nor_replaced(self):
        self.assertEqual(self.files_before[WORKING_FILE], "fifo")
        dialog = self.open_editor()
        self.probe.click(DIALOG, IDC_SAVE)
        self.assertEqual(self.dismiss_warning(), SAVE_FAILED_TEXT)
        self.assertEqual(self.folder_digest(), self.files_before, "the folder after the refused save")
        self.close_editor(dialog)
        self.close_main_window()
