"""The base of the string editor cases: the user's steps in the dialog of
the program started on the demo images (open it, type into a box, search,
replace, close it) with the reads that check them."""

import os
import shutil

import script_text
from program_case import (EXIT_TIMEOUT, PAINT_TIMEOUT, REFERENCE_FILE, START_TIMEOUT, WORKING_FILE,
                          DemoImagesCase)
from wine_session import poll

DIALOG = "Dialog"
IDOK = 1
IDC_FIND_TEXT = 1000
IDC_FIND_SPECIAL = 1001
IDC_FIND_APPEND = 1002
IDC_SEARCH = 1003
IDC_MODIFY_TEXT = 1004
IDC_MODIFY_SPECIAL = 1005
IDC_MODIFY_APPEND = 1006
IDC_ADDRESS = 1007
IDC_LENGTH = 1008
IDC_REPLACE = 1009
IDC_SAVE = 1010
IDC_FIND_NEXT = 1011
END_MARKER = "\xac"
NOT_FOUND_TEXT = "Search String was not found"
SAVE_FAILED_TEXT = "Unable to save output file"
# What the dialog shows after a search that found nothing.
NOT_FOUND_CONTROLS = {IDC_ADDRESS: (True, " "), IDC_LENGTH: (True, " "), IDC_REPLACE: (False, "Replace String"),
                      IDC_FIND_NEXT: (False, "Find Next")}


class EditorCase(DemoImagesCase):
    """The string editor of the program showing the demo images."""

    def demo_string(self, text):
        """(offset, length) of the string of the demo working image that
        holds `text`, which the case was written for."""
        offset = script_text.find_units(self.working_before, text)
        self.assertIsNotNone(offset, f'the demo working image lacks "{text}"')
        return script_text.enclosing_string(self.working_before, offset)

    # ---- The user's steps ----------------------------------------------

    def open_editor(self):
        self.press(self.window, "Left")
        poll(lambda: self.probe.visible(DIALOG), START_TIMEOUT, f'the dialog "{DIALOG}"')
        return poll(lambda: self.session.x_windows(DIALOG), START_TIMEOUT, "the dialog's X window")[0]

    def close_editor(self, dialog):
        self.press(dialog, "Escape")
        self.wait_editor_closed()

    def wait_editor_closed(self):
        poll(lambda: not self.probe.exists(DIALOG), EXIT_TIMEOUT, "the dialog to close")

    def type_into(self, dialog, tabs, control_id, text):
        """Tabs to the box (which selects its text), types over it and waits
        until the box holds exactly the text."""
        self.press(dialog, *["Tab"] * tabs)
        self.session.type_text(dialog, text)
        self.wait_text(control_id, text)

    def wait_text(self, control_id, text):
        """Waits until the control holds exactly the text; names what it holds if it never does."""
        held = []

        def holds_text():
            held[:] = [self.probe.text(DIALOG, control_id)]
            return held[0] == text

        try:
            poll(holds_text, PAINT_TIMEOUT, f'control {control_id} to hold "{text}"')
        except AssertionError as failure:
            raise AssertionError(f'{failure}; it holds "{held[0]}"') from None

    def search(self, dialog, text):
        """Focus starts on OK; two tabs reach the find box."""
        self.type_into(dialog, 2, IDC_FIND_TEXT, text)
        self.probe.click(DIALOG, IDC_SEARCH)

    def replace(self, dialog, offset, length, text):
        """After Search the focus is on its button; one tab reaches the modify
        box. Returns the working image as replacing the string at `offset`
        of `length` units should leave it."""
        self.type_into(dialog, 1, IDC_MODIFY_TEXT, text)
        self.probe.click(DIALOG, IDC_REPLACE)
        return script_text.replaced(self.working_before, offset, length, text)

    def wait_found(self):
        return poll(lambda: self.probe.text(DIALOG, IDC_ADDRESS).strip(), PAINT_TIMEOUT, "the address of the find")

    def dismiss_warning(self):
        """Dismisses the "Error" box, which must belong to the dialog, and
        returns its text."""
        poll(lambda: self.probe.message_box("Error"), START_TIMEOUT, 'a message box "Error"')
        self.assertEqual(self.probe.owner("Error"), DIALOG, "the owner of the message box")
        text = self.dismiss_message_box("Error")
        poll(lambda: not self.probe.exists("Error"), EXIT_TIMEOUT, "the message box to go")
        return text

    def assert_controls(self, expected, what):
        """Each control's (enabled, text) as expected."""
        controls = self.probe.controls(DIALOG)
        shown = {control_id: controls[control_id][1:] if control_id in controls else None for control_id in expected}
        self.assertEqual(shown, expected, what)

    def wait_controls(self, expected, what):
        """Waits until each control's (enabled, text) is as expected; the
        program may still be on its way there."""
        try:
            poll(lambda: self.controls_are(expected), PAINT_TIMEOUT, what)
        except AssertionError:
            self.assert_controls(expected, what)
            raise

    def controls_are(self, expected):
        controls = self.probe.controls(DIALOG)
        return all(controls.get(control_id, (None,))[1:] == state for control_id, state in expected.items())

    def found_controls(self, offset, length):
        """What the dialog shows once the string of the working image at
        `offset` of `length` units is found."""
        return {IDC_ADDRESS: (True, "%x" % offset), IDC_LENGTH: (True, str(length)),
                IDC_MODIFY_TEXT: (True, script_text.string_text(self.working_before, offset, length) + END_MARKER),
                IDC_REPLACE: (True, "Replace String"), IDC_FIND_NEXT: (True, "Find Next")}

    # ---- Files and pictures --------------------------------------------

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
            differing = differing_offsets(saved, expected)
            raise AssertionError(f"{failure}: {len(saved)} bytes, {len(expected)} expected; "
                                 f"{len(differing)} differ, first at {[hex(i) for i in differing[:8]]}") from None

    def read_working_file(self):
        try:
            with open(self.path(WORKING_FILE), "rb") as file:
                return file.read()
        except FileNotFoundError:  # between the save's two steps
            return None


def strings_holding(image, text):
    """The strings of `image` that Search and then Find Next after Find Next
    show for `text`, as (offset, length): each scan goes on at the control
    unit that ends the string before, so a string that holds the text twice
    comes once."""
    found = []
    start = 0
    while True:
        offset = script_text.find_units(image, text, start)
        if offset is None:
            return found
        found.append(script_text.enclosing_string(image, offset))
        start = found[-1][0] + 2 * found[-1][1]


def differing_offsets(image, other):
    """The offsets below the shorter length where two images differ."""
    return [i for i, (a, b) in enumerate(zip(image, other)) if a != b]
