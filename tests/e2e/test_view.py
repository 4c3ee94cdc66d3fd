"""The script view as a user meets it: the window, its first page, paging
with the arrow keys, the switch between the images, the warnings about
missing files, and closing."""

import os

from pictures import Picture
from program_case import MAIN_TITLE, OPEN_FAILED_TEXT, REFERENCE_FILE, START_TIMEOUT, DemoImagesCase, ProgramCase
from wine_session import poll

CS_VREDRAW = 0x1
CS_HREDRAW = 0x2
WS_OVERLAPPEDWINDOW = 0x00CF0000


class ScriptViewTest(DemoImagesCase):
    """Both demo images in the folder."""

    def test_window_is_titled_and_sized_and_shows_page_zero(self):
        self.assertEqual(self.probe.window_rect(MAIN_TITLE)[2:], (800, 600))
        self.assert_window_shows(self.expected_picture(0, False, self.size), "page 0")

    def test_window_class_repaints_the_whole_window_on_resizing(self):
        window_class, class_style, style, enabled = self.probe.window_info(MAIN_TITLE)
        self.assertEqual(window_class, "Kestovar Script Viewer")
        self.assertEqual(class_style, CS_HREDRAW | CS_VREDRAW, "class style")
        self.assertEqual(style & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW, f"window style {style:#x}")
        self.assertTrue(enabled)

    def test_arrow_keys_page_and_switch_images(self):
        self.assert_window_shows(self.expected_picture(0, False, self.size), "page 0")
        steps = [
            # Keys without a meaning in the main window go first: had any of
            # them moved the page, Down would not land on page 1.
            (["a", "space", "Return", "Next", "Prior", "Home", "End", "shift+Down"], 1, False),
            (["Up"], 0, False),
            (["Up"], 0, False),        # page 0 stays page 0
            (["Right"], 0, True),
            (["Down"], 1, True),       # paging keeps the working view
            (["Right"], 1, False),
            (["Up"], 0, False),
        ]
        for step, (keys, page, working) in enumerate(steps, 1):
            what = f"step {step}: {'working' if working else 'reference'} page {page} after {' '.join(keys)}"
            self.press(self.window, *keys)
            self.assert_window_shows(self.expected_picture(page, working, self.size), what)

    def test_two_quick_downs_show_page_two(self):
        """Both keys may reach the window before it repaints: the page shown
        is still page 2 as paging one key at a time would show it."""
        self.assert_window_shows(self.expected_picture(0, False, self.size), "page 0")
        self.press(self.window, "Down", "Down", delay_ms=0)
        self.assert_window_shows(self.expected_picture(2, False, self.size), "page 2 after Down Down")

    def test_closing_ends_with_zero_and_writes_no_file(self):
        self.press(self.window, "Right", "Down")
        self.assert_window_shows(self.expected_picture(1, True, self.size), "working page 1")
        self.close_main_window()
        self.assertEqual(self.folder_digest(), self.files_before)


class MissingImagesTest(ProgramCase):
    """Image files that fail to open at start-up."""

    def test_two_warnings_before_the_window_shows(self):
        self.start_program()
        for which in ("reference", "working"):
            text = self.dismiss_message_box_while_hidden()
            self.assertEqual(text, OPEN_FAILED_TEXT, f"the warning about the {which} file")
        window = self.wait_main_window()
        self.assertIsNone(self.probe.message_box("Error"), "a third warning")
        size = self.client_size()
        # Two zero images hold a zero font sheet, whose glyphs draw nothing:
        # the page is the black background alone, one line of 4 M units.
        self.assert_window_shows(self.expected_picture(0, False, size), "page 0 of zero images")
        self.press(window, "Right")
        self.assert_window_shows(self.expected_picture(0, True, size), "working page 0 of zero images")
        self.close_main_window()
        self.assertEqual(os.listdir(self.folder), [])

    def test_a_missing_reference_file_gives_one_warning_and_a_black_reference_view(self):
        self.write_demo_images()
        os.remove(self.path(REFERENCE_FILE))
        files_before = self.folder_digest()
        self.start_program()
        self.assertEqual(self.dismiss_message_box_while_hidden(), OPEN_FAILED_TEXT)
        window = self.wait_main_window()
        self.assertIsNone(self.probe.message_box("Error"), "a second warning")
        width, height = self.client_size()
        black = Picture(width, height, bytes(3 * width * height))
        self.assert_window_shows(black, "the black reference page 0")
        working_page = self.expected_picture(0, True, (width, height))
        self.assertNotEqual(working_page, black, "the working page 0 that the case was meant for")
        self.press(window, "Right")
        self.assert_window_shows(working_page, "working page 0")
        self.close_main_window()
        self.assertEqual(self.folder_digest(), files_before)

    def dismiss_message_box_while_hidden(self):
        poll(lambda: self.probe.message_box("Error"), START_TIMEOUT, 'a message box "Error"')
        self.assertFalse(self.probe.visible(MAIN_TITLE), "the main window is visible behind the warning")
        self.assertEqual(self.session.x_windows(MAIN_TITLE), [], "the main window is mapped behind the warning")
        return self.dismiss_message_box("Error")
