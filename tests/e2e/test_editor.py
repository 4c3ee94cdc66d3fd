"""The string editor as a user meets it: Left opens it, typed text is found
in the working image, the string is overwritten and saved, and the main
window shows the new text."""

import os

import script_text
from editor_case import (DIALOG, IDC_ADDRESS, IDC_FIND_NEXT, IDC_FIND_TEXT, IDC_LENGTH, IDC_MODIFY_TEXT,
                         IDC_REPLACE, IDC_SAVE, NOT_FOUND_CONTROLS, NOT_FOUND_TEXT, EditorCase, differing_offsets)
from program_case import EXIT_TIMEOUT
from wine_session import poll

# Lowercase, since Wine drops the shift state of typed keys, and on page 0 of
# the demo script, so that the working view shows the new text at once.
SEARCH_TEXT = "glace du pont"
# Replacements of the found string of 27 units: one longer, whose last
# characters are dropped and which writes the string's last unit, and one
# shorter, after whose end the units become spaces where letters stood.
LONG_TEXT = "Le pont est glissant, prudence!"
SHORT_TEXT = "Le pont glisse"
ABSENT_TEXT = "qzxjv"
# What the dialog shows each time it opens, the SAVE FILE button aside.
FRESH_CONTROLS = {IDC_FIND_TEXT: (True, ""), IDC_MODIFY_TEXT: (True, ""), IDC_ADDRESS: (True, ""),
                  IDC_LENGTH: (True, ""), IDC_REPLACE: (False, "Replace String"), IDC_FIND_NEXT: (False, "Find Next")}


class StringEditorTest(EditorCase):

    def setUp(self):
        super().setUp()
        self.string_offset, self.string_length = self.demo_string(SEARCH_TEXT)
        self.assertEqual(self.string_length, 27, "the demo string the replacements were chosen for")

    def test_search_replace_save_and_view(self):
        dialog = self.open_editor()
        self.assert_controls({**FRESH_CONTROLS, IDC_SAVE: (True, "SAVE FILE")}, "fresh dialog")

        self.search(dialog, SEARCH_TEXT)
        self.wait_found()
        self.assert_controls(self.found_controls(self.string_offset, self.string_length), "found")

        working_after = self.replace(dialog, self.string_offset, self.string_length, LONG_TEXT)
        self.probe.click(DIALOG, IDC_SAVE)
        self.wait_working_file(working_after)
        saved = self.read_working_file()
        changed = differing_offsets(self.working_before, saved)
        self.assertIn(self.string_offset + 2 * (self.string_length - 1), changed, "the string's last unit")
        self.assertTrue(all(
            (i - self.string_offset) % 2 == 0 and 0 <= i - self.string_offset < 2 * self.string_length
            for i in changed), "a save that changes more than the string's low bytes")
        self.assertEqual(sorted(os.listdir(self.folder)), sorted(self.files_before), "files after the save")

        self.close_editor(dialog)
        self.press(self.window, "Right")
        self.assert_window_shows(self.expected_picture(0, True, self.size), "working page 0 with the saved string")
        self.close_main_window()

    def test_replace_without_save_and_a_failed_search(self):
        dialog = self.open_editor()
        self.search(dialog, SEARCH_TEXT)
        self.wait_found()
        working_after = self.replace(dialog, self.string_offset, self.string_length, SHORT_TEXT)
        self.close_editor(dialog)

        # The new text lives in the working image only: the view shows it,
        # the file keeps the old string.
        self.press(self.window, "Right")
        self.assert_window_shows(self.expected_working_picture(working_after), "working page 0, replaced")
        self.assertEqual(self.read_working_file(), self.working_before)

        dialog = self.open_editor()
        self.assert_controls(FRESH_CONTROLS, "reopened dialog")
        self.assertIsNone(script_text.find_units(working_after, ABSENT_TEXT))
        self.search(dialog, ABSENT_TEXT)
        self.assertEqual(self.dismiss_message_box("Error"), NOT_FOUND_TEXT)
        poll(lambda: not self.probe.exists("Error"), EXIT_TIMEOUT, "the message box to go")
        self.assert_controls(NOT_FOUND_CONTROLS, "after the failed search")
        self.close_editor(dialog)

        # Closing asks about the unsaved replacement; No writes nothing.
        self.close_main_window_unsaved()
        self.assertEqual(self.folder_digest(), self.files_before)
