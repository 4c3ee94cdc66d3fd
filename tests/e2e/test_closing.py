"""Closing the window after Replace String changed the working image since
it was read or saved: the program asks "Save changes to Kestovar_Hack.gba?"
(Yes saves as SAVE FILE does, No closes, Cancel keeps the window); with
nothing unsaved it closes at once, asking nothing."""

import os

from editor_case import DIALOG, IDC_SAVE, EditorCase
from program_case import CLOSE_CAPTION, EXIT_TIMEOUT, IDNO, MAIN_TITLE, PAINT_TIMEOUT, UNSAVED_QUESTION
from wine_session import poll

IDYES = 6
IDCANCEL = 2
SEARCH_TEXT = "glace du pont"
NEW_TEXT = "Le pont glisse"


class ClosingTest(EditorCase):

    def replace_in_editor(self, dialog):
        """Replace String of a demo string; what the window's copy then holds."""
        string = self.demo_string(SEARCH_TEXT)
        self.search(dialog, SEARCH_TEXT)
        self.wait_controls(self.found_controls(*string), f'Search for "{SEARCH_TEXT}"')
        return self.replace(dialog, *string, NEW_TEXT)

    def replace_and_close_editor(self):
        dialog = self.open_editor()
        mine = self.replace_in_editor(dialog)
        self.close_editor(dialog)
        return mine

    def alt_f4(self):
        self.press(self.window, "alt+F4")

    def wait_question(self):
        text = poll(lambda: self.probe.message_box(CLOSE_CAPTION), PAINT_TIMEOUT, f'the question "{CLOSE_CAPTION}"')
        self.assertEqual(text, UNSAVED_QUESTION)
        buttons = sorted(ident for ident, window_class, _, _ in self.probe.layout(CLOSE_CAPTION)[3]
                         if window_class.lower() == "button")
        self.assertEqual(buttons, [IDCANCEL, IDYES, IDNO], "the buttons of the question")

    def answer(self, button):
        self.probe.click(CLOSE_CAPTION, button)
        poll(lambda: not self.probe.exists(CLOSE_CAPTION), PAINT_TIMEOUT, "the question to go")

    def test_nothing_replaced_closes_without_a_question(self):
        self.alt_f4()
        self.assertEqual(self.program.wait_exit(EXIT_TIMEOUT), 0)
        self.assertEqual(self.folder_digest(), self.files_before)

    def test_cancel_keeps_the_window_and_no_closes_without_saving(self):
        self.replace_and_close_editor()
        self.alt_f4()
        self.wait_question()
        self.answer(IDCANCEL)
        self.assertTrue(self.program.running(), "the program after Cancel")
        self.assertTrue(self.probe.visible(MAIN_TITLE), "the window after Cancel")
        # The close box asks again; No ends the program and writes nothing.
        self.probe.close(MAIN_TITLE)
        self.wait_question()
        self.answer(IDNO)
        self.assertEqual(self.program.wait_exit(EXIT_TIMEOUT), 0)
        self.assertEqual(self.folder_digest(), self.files_before)

    def test_yes_saves_the_window_copy_then_closes(self):
        mine = self.replace_and_close_editor()
        self.alt_f4()
        self.wait_question()
        self.answer(IDYES)
        self.assertEqual(self.program.wait_exit(EXIT_TIMEOUT), 0)
        self.assertEqual(self.read_working_file(), mine)
        self.assertEqual(sorted(os.listdir(self.folder)), sorted(self.files_before), "files after the save")

    def test_a_saved_replacement_closes_without_a_question(self):
        dialog = self.open_editor()
        mine = self.replace_in_editor(dialog)
        self.probe.click(DIALOG, IDC_SAVE)
        self.wait_working_file(mine)
        self.close_editor(dialog)
        self.alt_f4()
        self.assertEqual(self.program.wait_exit(EXIT_TIMEOUT), 0)
        self.assertEqual(self.read_working_file(), mine)
