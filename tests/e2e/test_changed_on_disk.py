"""SAVE FILE when another program changed the working file after the window
read it: kestovar-cli import (a new file moved into place) or a change in
place with the write time put back (`touch -r`). The program asks before it
overwrites; Enter (No) keeps the other program's bytes, Yes saves the
window's copy, and the save after that asks nothing."""

import os
import subprocess

import script_text
from editor_case import DIALOG, IDC_SAVE, EditorCase
from pictures import Picture
from program_case import PAINT_TIMEOUT, WORKING_FILE, Tools
from wine_session import Timeout, poll

CHANGED_TEXT = (f"{WORKING_FILE} was changed by another program since it was read. "
                "Overwrite it with this window's copy?")
IDYES = 6
IDNO = 7
BS_DEFPUSHBUTTON = 0x1
BS_TYPEMASK = 0xF
SS_ICON = 0x3
SS_TYPEMASK = 0x1F
ICONS = ("warning", "error", "information", "question")
# A string of page 0 of the demo script that the window replaces, and the
# line the other program translates (page 0, line 0).
SEARCH_TEXT = "glace du pont"
NEW_TEXT = "Le pont glisse"
OTHER_LINE = "0094460"
OTHER_TEXT = "Chapitre 1: Une aube nouvelle"


class ChangedOnDiskTest(EditorCase):

    def replace_in_window(self, dialog):
        """Replace String of the demo string; what the window's copy then holds."""
        string = self.demo_string(SEARCH_TEXT)
        self.search(dialog, SEARCH_TEXT)
        self.wait_controls(self.found_controls(*string), f'Search for "{SEARCH_TEXT}"')
        return self.replace(dialog, *string, NEW_TEXT)

    def import_with_cli(self):
        """kestovar-cli import of one translated line: the working file replaced by a move."""
        subprocess.run([Tools.cli, "export", "script.po"], cwd=self.folder, check=True, capture_output=True,
                       timeout=120)
        self.write_po_with_line("script.po", OTHER_LINE, OTHER_TEXT, "edited.po")
        inode = os.stat(self.path(WORKING_FILE)).st_ino
        subprocess.run([Tools.cli, "import", "edited.po"], cwd=self.folder, check=True, capture_output=True,
                       timeout=120)
        os.remove(self.path("script.po"))
        os.remove(self.path("edited.po"))
        self.assertNotEqual(os.stat(self.path(WORKING_FILE)).st_ino, inode, "the import moved a new file in")

    def change_in_place(self):
        """Two bytes of line 0 overwritten in the file itself, its write time put back."""
        stamp = self.path("stamp")
        subprocess.run(["touch", "-r", self.path(WORKING_FILE), stamp], check=True)
        with open(self.path(WORKING_FILE), "r+b") as file:
            file.seek(int(OTHER_LINE, 16))
            file.write(bytes([script_text.CODES["Z"], 0]))
        subprocess.run(["touch", "-r", stamp, self.path(WORKING_FILE)], check=True)
        os.remove(stamp)

    def wait_question(self):
        """The question box: owned by the dialog, Yes and No, No the default."""
        text = poll(lambda: self.probe.message_box("Error"), PAINT_TIMEOUT, 'the question "Error"')
        self.assertEqual(text, CHANGED_TEXT)
        self.assertEqual(self.probe.owner("Error"), DIALOG, "the owner of the question")
        buttons = {ident: (window_class, style) for ident, window_class, style, _ in self.probe.layout("Error")[3]
                   if window_class.lower() == "button"}
        self.assertEqual(sorted(buttons), [IDYES, IDNO], "the buttons of the question")
        self.assertEqual(buttons[IDNO][1] & BS_TYPEMASK, BS_DEFPUSHBUTTON, "No is the default button")
        self.assertNotEqual(buttons[IDYES][1] & BS_TYPEMASK, BS_DEFPUSHBUTTON, "Yes is no default button")
        self.assert_warning_icon()

    def system_icon(self, name):
        """The system's icon `name` as the probe draws it on the dialog colour."""
        code, lines = self.probe.run("icon", name)
        self.assertEqual(code, 0, lines)
        size = int(lines[0])
        return Picture(size, size, bytearray(bytes.fromhex("".join(lines[1:size + 1]))))

    def assert_warning_icon(self):
        """The question's icon control shows the system's warning icon, pixel for pixel."""
        box_x, box_y, _, _ = self.probe.client_rect("Error")
        icons = [rect for _, window_class, style, rect in self.probe.layout("Error")[3]
                 if window_class.lower() == "static" and style & SS_TYPEMASK == SS_ICON]
        self.assertEqual(len(icons), 1, "icon controls of the question")
        x, y, width, height = icons[0]
        expected = {name: self.system_icon(name) for name in ICONS}
        self.assertEqual((width, height), (expected["warning"].width, expected["warning"].height), "the icon's size")
        shown = []

        def shows_warning():
            shown[:] = [self.session.screen_area(box_x + x, box_y + y, width, height)]
            return shown[0] == expected["warning"]

        try:
            poll(shows_warning, PAINT_TIMEOUT, "the warning icon")
        except Timeout:
            matches = [name for name, picture in expected.items() if picture == shown[0]]
            self.fail(f"the question shows the icon {matches or 'of none of ' + ', '.join(ICONS)}")

    def answer_yes(self):
        self.probe.click("Error", IDYES)
        poll(lambda: not self.probe.exists("Error"), PAINT_TIMEOUT, "the question to go")

    def check_save_over(self, change):
        dialog = self.open_editor()
        change()
        theirs = self.read_bytes(WORKING_FILE)
        self.assertNotEqual(theirs, self.working_before, "the other program's change")
        mine = self.replace_in_window(dialog)

        # Enter is No: nothing is written.
        self.probe.click(DIALOG, IDC_SAVE)
        self.wait_question()
        self.assertEqual(self.dismiss_message_box("Error"), CHANGED_TEXT)
        self.assertEqual(self.read_working_file(), theirs, "the working file after No")
        self.assertEqual(sorted(os.listdir(self.folder)), sorted(self.files_before), "files after No")

        # Asked again; Yes saves the window's copy.
        self.probe.click(DIALOG, IDC_SAVE)
        self.wait_question()
        self.answer_yes()
        self.wait_working_file(mine)
        self.assertIsNone(self.probe.message_box("Error"), "a warning after Yes")

        # The saved file is the window's own now: the next save asks nothing
        # and puts a new file in place.
        saved = os.stat(self.path(WORKING_FILE)).st_ino
        self.probe.click(DIALOG, IDC_SAVE)
        poll(lambda: os.stat(self.path(WORKING_FILE)).st_ino != saved, PAINT_TIMEOUT, "the next save")
        self.assertEqual(self.read_working_file(), mine, "the working file after the next save")
        self.assertIsNone(self.probe.message_box("Error"), "a question after the window's own save")
        self.assertEqual(sorted(os.listdir(self.folder)), sorted(self.files_before), "files after the saves")
        self.close_editor(dialog)
        self.close_main_window()

    def test_a_cli_import_is_kept_until_yes(self):
        self.check_save_over(self.import_with_cli)

    def test_a_change_in_place_with_the_time_put_back_is_kept_until_yes(self):
        self.check_save_over(self.change_in_place)
