"""The string editor as a user meets it: Left opens it, typed text is found
in the working image, the string is overwritten and saved, and the main
window shows the new text."""

import os
import shutil

import script_text
from program_case import (EXIT_TIMEOUT, PAINT_TIMEOUT, REFERENCE_FILE, START_TIMEOUT, WORKING_FILE,
                          ProgramCase)
from wine_session import poll

DIALOG = "Dialog"
IDC_FIND_TEXT = 1000
IDC_SEARCH = 1003
IDC_MODIFY_TEXT = 1004
IDC_ADDRESS = 1007
IDC_LENGTH = 1008
IDC_REPLACE = 1009
IDC_SAVE = 1010
IDC_FIND_NEXT = 1011
END_MARKER = "\xac"

# Lowercase, since Wine drops the shift state of typed keys, and on page 0 of
# the demo script, so that the working view shows the new text at once.
SEARCH_TEXT = "glace du pont"
# Replacements of the found string of 27 units: one longer, whose last
# characters are dropped and which writes the string's last unit, and one
# shorter, after whose end the units become spaces where letters stood.
LONG_TEXT = "Le pont est glissant, prudence!"
SHORT_TEXT = "Le pont glisse"
ABSENT_TEXT = "qzxjv"


class StringEditorTest(ProgramCase):

    def setUp(self):
        super().setUp()
        self.write_demo_images()
        self.files_before = self.folder_digest()
        with open(self.path(WORKING_FILE), "rb") as file:
            self.working_before = file.read()
        offset = script_text.find_units(self.working_before, SEARCH_TEXT)
        self.assertIsNotNone(offset, f'the demo working image lacks "{SEARCH_TEXT}"')
        self.string_offset, self.string_length = script_text.enclosing_string(self.working_before, offset)
        self.assertEqual(self.string_length, 27, "the demo string the replacements were chosen for")
        self.start_program()
        self.window = self.wait_main_window()
        _, _, width, height = self.client_area()
        self.size = (width, height)

    # ---- The user's steps ----------------------------------------------

    def open_editor(self):
        self.press(self.window, "Left")
        poll(lambda: self.inspector.visible(DIALOG), START_TIMEOUT, f'the dialog "{DIALOG}"')
        return poll(lambda: self.session.x_windows(DIALOG), START_TIMEOUT, "the dialog's X window")[0]

    def close_editor(self, dialog):
        self.press(dialog, "Escape")
        poll(lambda: not self.inspector.exists(DIALOG), EXIT_TIMEOUT, "the dialog to close")

    def type_into(self, dialog, tabs, control_id, text):
        """Tabs to the box (which selects its text), types over it and waits
        until the box holds exactly the text."""
        self.press(dialog, *["Tab"] * tabs)
        self.session.type_text(dialog, text)
        held = []

        def holds_text():
            held[:] = [self.inspector.text(DIALOG, control_id)]
            return held[0] == text

        try:
            poll(holds_text, PAINT_TIMEOUT, f'box {control_id} to hold "{text}"')
        except AssertionError as failure:
            raise AssertionError(f'{failure}; it holds "{held[0]}"') from None

    def search(self, dialog, text):
        """Focus starts on OK; two tabs reach the find box."""
        self.type_into(dialog, 2, IDC_FIND_TEXT, text)
        self.inspector.click(DIALOG, IDC_SEARCH)

    def wait_found(self):
        return poll(lambda: self.inspector.text(DIALOG, IDC_ADDRESS).strip(), PAINT_TIMEOUT, "the address of the find")

    def replace(self, dialog, text):
        """After Search the focus is on its button; one tab reaches the modify
        box. Returns the working image as the replacement should leave it."""
        self.type_into(dialog, 1, IDC_MODIFY_TEXT, text)
        self.inspector.click(DIALOG, IDC_REPLACE)
        return script_text.replaced(self.working_before, self.string_offset, self.string_length, text)

    def assert_controls(self, expected, what):
        """Each control's (enabled, text) as expected."""
        controls = self.inspector.controls(DIALOG)
        shown = {control_id: controls[control_id][1:] if control_id in controls else None for control_id in expected}
        self.assertEqual(shown, expected, what)

    def expected_working_picture(self, working_image):
        """kestovar-render's working page 0 of the demo reference image with this working image."""
        folder = os.path.join(self.folder, "expected")
        os.makedirs(folder)
        try:
            shutil.copy(self.path(REFERENCE_FILE), folder)
            with open(os.path.join(folder, WORKING_FILE), "wb") as file:
                file.write(working_image)
            return self.expected_picture(0, True, self.size, folder)
        finally:
            shutil.rmtree(folder)

    def wait_working_file(self, expected):
        """Waits until the working file holds `expected`; names the bytes that differ if it never does."""
        try:
            poll(lambda: self.read_working_file() == expected, PAINT_TIMEOUT, "the saved working file")
        except AssertionError as failure:
            saved = self.read_working_file() or b""
            differing = [i for i, (a, b) in enumerate(zip(saved, expected)) if a != b]
            raise AssertionError(f"{failure}: {len(saved)} bytes, {len(expected)} expected; "
                                 f"{len(differing)} differ, first at {[hex(i) for i in differing[:8]]}") from None

    def read_working_file(self):
        try:
            with open(self.path(WORKING_FILE), "rb") as file:
                return file.read()
        except FileNotFoundError:  # between the save's two steps
            return None

    # ---- Cases ---------------------------------------------------------

    def test_search_replace_save_and_view(self):
        dialog = self.open_editor()
        self.assert_controls({IDC_FIND_TEXT: (True, ""), IDC_MODIFY_TEXT: (True, ""), IDC_ADDRESS: (True, ""),
                              IDC_LENGTH: (True, ""), IDC_REPLACE: (False, "Replace String"),
                              IDC_FIND_NEXT: (False, "Find Next"), IDC_SAVE: (True, "SAVE FILE")}, "fresh dialog")

        self.search(dialog, SEARCH_TEXT)
        self.wait_found()
        found_text = script_text.string_text(self.working_before, self.string_offset, self.string_length)
        self.assert_controls({IDC_ADDRESS: (True, "%x" % self.string_offset),
                              IDC_LENGTH: (True, str(self.string_length)),
                              IDC_MODIFY_TEXT: (True, found_text + END_MARKER),
                              IDC_REPLACE: (True, "Replace String"), IDC_FIND_NEXT: (True, "Find Next")}, "found")

        working_after = self.replace(dialog, LONG_TEXT)
        self.inspector.click(DIALOG, IDC_SAVE)
        self.wait_working_file(working_after)
        saved = self.read_working_file()
        changed = [i for i, (a, b) in enumerate(zip(self.working_before, saved)) if a != b]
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
        working_after = self.replace(dialog, SHORT_TEXT)
        self.close_editor(dialog)

        # The new text lives in the working image only: the view shows it,
        # the file keeps the old string.
        self.press(self.window, "Right")
        self.assert_window_shows(self.expected_working_picture(working_after), "working page 0, replaced")
        self.assertEqual(self.read_working_file(), self.working_before)

        dialog = self.open_editor()
        self.assert_controls({IDC_FIND_TEXT: (True, ""), IDC_MODIFY_TEXT: (True, ""), IDC_ADDRESS: (True, ""),
                              IDC_LENGTH: (True, ""), IDC_REPLACE: (False, "Replace String"),
                              IDC_FIND_NEXT: (False, "Find Next")}, "reopened dialog")
        self.assertIsNone(script_text.find_units(working_after, ABSENT_TEXT))
        self.search(dialog, ABSENT_TEXT)
        self.assertEqual(self.dismiss_message_box("Error"), "Search String was not found")
        poll(lambda: not self.inspector.exists("Error"), EXIT_TIMEOUT, "the message box to go")
        self.assert_controls({IDC_ADDRESS: (True, " "), IDC_LENGTH: (True, " "),
                              IDC_REPLACE: (False, "Replace String"), IDC_FIND_NEXT: (False, "Find Next")},
                             "after the failed search")
        self.close_editor(dialog)

        self.close_main_window()
        self.assertEqual(self.folder_digest(), self.files_before)
