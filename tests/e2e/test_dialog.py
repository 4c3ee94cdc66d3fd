"""The string editor dialog beyond its main path: Find Next through every
string that holds a text and past the last, the special character lists, the
keys and buttons that leave the dialog open and the close box that does not,
and SAVE FILE when the working file cannot be replaced or was not there at
start-up."""

import os

import script_text
from editor_case import (DIALOG, END_MARKER, IDC_FIND_APPEND, IDC_FIND_NEXT, IDC_FIND_SPECIAL, IDC_FIND_TEXT,
                         IDC_MODIFY_APPEND, IDC_MODIFY_SPECIAL, IDC_MODIFY_TEXT, IDOK, IDC_SAVE, IDC_SEARCH,
                         NOT_FOUND_CONTROLS, NOT_FOUND_TEXT, SAVE_FAILED_TEXT, EditorCase, strings_holding)
from program_case import PAINT_TIMEOUT, WORKING_FILE
from wine_session import poll

# In four strings of the working image's French, all lowercase.
FIND_NEXT_TEXT = "lanterne"
# A string on page 0 of the demo script and the replacement that SAVE FILE writes.
SAVE_SEARCH_TEXT = "glace du pont"
SAVE_NEW_TEXT = "Le pont glisse"


class FindNextTest(EditorCase):

    def test_find_next_shows_each_string_in_turn_then_fails(self):
        strings = strings_holding(self.working_before, FIND_NEXT_TEXT)
        self.assertGreaterEqual(len(strings), 3, f'strings of the demo working image holding "{FIND_NEXT_TEXT}"')
        dialog = self.open_editor()
        self.search(dialog, FIND_NEXT_TEXT)
        for number, (offset, length) in enumerate(strings, 1):
            if number > 1:
                self.probe.click(DIALOG, IDC_FIND_NEXT)
            self.wait_controls(self.found_controls(offset, length), f"string {number} of {len(strings)} at {offset:#x}")

        self.probe.click(DIALOG, IDC_FIND_NEXT)
        self.assertEqual(self.dismiss_warning(), NOT_FOUND_TEXT)
        self.wait_controls(NOT_FOUND_CONTROLS, "after Find Next past the last string")

        # Search starts again at the first unit, wherever the last find was.
        self.probe.click(DIALOG, IDC_SEARCH)
        self.wait_controls(self.found_controls(*strings[0]), "Search after the failed Find Next")
        self.close_editor(dialog)
        self.close_main_window()
        self.assertEqual(self.folder_digest(), self.files_before)


class SpecialCharacterTest(EditorCase):
    """Each list is chosen from with Down on the focused list, as a keyboard user would."""

    def choose(self, dialog, list_id, character):
        """Presses Down on the focused list until it shows the character; each
        press must show the next item of the list."""
        self.assertEqual(self.probe.text(DIALOG, list_id), "", "a fresh list shows no choice")
        for item in script_text.SPECIAL_CHARACTERS[:script_text.SPECIAL_CHARACTERS.index(character) + 1]:
            self.press(dialog, "Down")
            self.wait_text(list_id, item)

    def test_the_chosen_character_goes_to_the_end_of_each_box(self):
        find_text = "gel\xe9"
        string = self.demo_string(find_text)
        dialog = self.open_editor()

        # The find box, then a tab to the list beside it.
        self.type_into(dialog, 2, IDC_FIND_TEXT, find_text[:-1])
        self.press(dialog, "Tab")
        self.choose(dialog, IDC_FIND_SPECIAL, find_text[-1])
        self.probe.click(DIALOG, IDC_FIND_APPEND)
        self.wait_text(IDC_FIND_TEXT, find_text)
        # The appended byte is the script's own letter: Search finds it.
        self.probe.click(DIALOG, IDC_SEARCH)
        self.wait_controls(self.found_controls(*string), f'Search for "{find_text}"')

        # From the Search button over the modify box to its list.
        found = self.probe.text(DIALOG, IDC_MODIFY_TEXT)
        self.press(dialog, "Tab", "Tab")
        self.choose(dialog, IDC_MODIFY_SPECIAL, "\xe7")
        self.probe.click(DIALOG, IDC_MODIFY_APPEND)
        self.wait_text(IDC_MODIFY_TEXT, found + "\xe7")
        self.assertTrue(found.endswith(END_MARKER))
        self.assertEqual(self.probe.text(DIALOG, IDC_FIND_TEXT), find_text, "the find box after the other append")
        self.close_editor(dialog)
        self.close_main_window()


class DialogKeysTest(EditorCase):

    def test_ok_and_enter_leave_the_dialog_open_and_the_close_box_closes_it(self):
        self.assert_window_shows(self.expected_picture(0, False, self.size), "page 0")
        dialog = self.open_editor()
        # Enter on OK, where the focus starts, then in the find box: had
        # either closed the dialog or touched the box, the box would not hold
        # the text typed around them.
        self.press(dialog, "Return")
        self.type_into(dialog, 2, IDC_FIND_TEXT, "glace")
        self.press(dialog, "Return")
        self.session.type_text(dialog, " du")
        self.wait_text(IDC_FIND_TEXT, "glace du")

        self.probe.click(DIALOG, IDC_SEARCH)
        self.wait_found()
        before = self.probe.controls(DIALOG)
        # The OK button, then Enter on it where the click left the focus; the
        # text typed after them shows they were handled.
        self.probe.click(DIALOG, IDOK)
        self.press(dialog, "Return", "Tab", "Tab", "End")
        self.session.type_text(dialog, " pont")
        self.wait_text(IDC_FIND_TEXT, "glace du pont")
        after = self.probe.controls(DIALOG)
        before[IDC_FIND_TEXT] = before[IDC_FIND_TEXT][:2] + ("glace du pont",)
        self.assertEqual(after, before, "the controls after OK and Enter")
        self.assertTrue(self.probe.visible(DIALOG))

        # The close box, then Down reaches the main window again.
        self.probe.close(DIALOG)
        self.wait_editor_closed()
        self.press(self.window, "Down")
        self.assert_window_shows(self.expected_picture(1, False, self.size), "page 1 after the dialog closed")
        self.close_main_window()
        self.assertEqual(self.folder_digest(), self.files_before)


class SaveFailureTest(EditorCase):
    """Working files that must not be replaced: one held open by another
    program, as an emulator running the game would hold it, and one the user
    marked read-only (which Wine itself would let the save replace)."""

    def replace_a_string(self):
        """Opens the editor and replaces a string of the working image in
        memory; returns the dialog and what the saved file should then hold."""
        string = self.demo_string(SAVE_SEARCH_TEXT)
        dialog = self.open_editor()
        self.search(dialog, SAVE_SEARCH_TEXT)
        self.wait_controls(self.found_controls(*string), f'Search for "{SAVE_SEARCH_TEXT}"')
        return dialog, self.replace(dialog, *string, SAVE_NEW_TEXT)

    def test_a_read_only_working_file_is_kept_and_saved_once_writable(self):
        dialog, working_after = self.replace_a_string()
        os.chmod(self.path(WORKING_FILE), 0o444)
        self.probe.click(DIALOG, IDC_SAVE)
        self.assertEqual(self.dismiss_warning(), SAVE_FAILED_TEXT)
        self.assertEqual(self.folder_digest(), self.files_before, "the folder after the refused save")

        os.chmod(self.path(WORKING_FILE), 0o644)
        self.probe.click(DIALOG, IDC_SAVE)
        self.wait_working_file(working_after)
        self.assertIsNone(self.probe.message_box("Error"), "a warning after the save that worked")
        self.close_editor(dialog)
        self.close_main_window()

    def test_a_held_working_file_is_kept_and_saved_once_released(self):
        dialog, working_after = self.replace_a_string()
        with self.probe.holding(self.folder, WORKING_FILE):
            self.probe.click(DIALOG, IDC_SAVE)
            poll(lambda: self.probe.message_box("Error"), PAINT_TIMEOUT, "the warning about the save")
            self.assertEqual(self.folder_digest(), self.files_before, "the folder while the warning shows")
            self.assertEqual(self.dismiss_warning(), SAVE_FAILED_TEXT)
        self.assertEqual(self.folder_digest(), self.files_before, "the folder after the warning")
        self.assertTrue(self.probe.visible(DIALOG), "the dialog after the failed save")

        # The image in memory still holds the replacement.
        self.probe.click(DIALOG, IDC_SAVE)
        self.wait_working_file(working_after)
        self.assertIsNone(self.probe.message_box("Error"), "a warning after the save that worked")
        self.assertEqual(sorted(os.listdir(self.folder)), sorted(self.files_before), "files after the save")
        self.close_editor(dialog)
        self.close_main_window()


class MissingWorkingFileTest(EditorCase):
    """No working file at start-up: the working image is all zero."""

    missing_files = (WORKING_FILE,)

    def test_save_creates_the_missing_file(self):
        dialog = self.open_editor()
        self.probe.click(DIALOG, IDC_SAVE)
        self.wait_working_file(bytes(len(self.working_before)))
        self.assertIsNone(self.probe.message_box("Error"), "a warning after the save that worked")
        self.assertEqual(sorted(os.listdir(self.folder)), sorted(self.files_before) + [WORKING_FILE])
        self.close_editor(dialog)
        self.close_main_window()

    def test_a_file_that_came_later_is_not_overwritten(self):
        """The image does not hold what the file does: saving would lose it."""
        with open(self.path(WORKING_FILE), "wb") as file:
            file.write(self.working_before)
        files_before = self.folder_digest()
        dialog = self.open_editor()
        self.probe.click(DIALOG, IDC_SAVE)
        self.assertEqual(self.dismiss_warning(), SAVE_FAILED_TEXT)
        self.assertEqual(self.folder_digest(), files_before)
        self.close_editor(dialog)
        self.close_main_window()
