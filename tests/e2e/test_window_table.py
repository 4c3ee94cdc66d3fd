"""The string editor through the working image's table file: with a
Kestovar_Hack.tbl beside the images (or the table a project file names) whose codes read as letters the game
lacks, those letters are typed, found, written in the table's codes, saved
and read back by the native kestovar-cli through the same table; a letter
without an entry, or a text longer than the string, is refused by name and
writes nothing; a table that does not read is warned about at start-up and
the game's table used."""

import subprocess

import script_text
from editor_case import (DIALOG, END_MARKER, IDC_ADDRESS, IDC_FIND_SPECIAL, IDC_LENGTH, IDC_MODIFY_TEXT,
                         IDC_REPLACE, IDC_SAVE, EditorCase)
from program_case import EXIT_TIMEOUT, Tools
from wine_session import poll

TABLE_FILE = "Kestovar_Hack.tbl"
# Codes the table gives other letters than the game's: ° à â become ã õ K.
NEW_LETTERS = {80: "\xe3", 81: "\xf5", 82: "K"}
SEARCH_TEXT = "glace du pont"
# Typed with the letters the game lacks; 10 codes into the string of 27.
NEW_TEXT = "N\xe3o, valeu"
OVERLONG_TEXT = "N\xe3o, valeu, mas o pont est Kaput"


def table_characters():
    """Text of each code 0 to 92 through the table."""
    characters = list(script_text.CHARACTERS)
    for code, letter in NEW_LETTERS.items():
        characters[code] = letter
    return characters


def table_codes(text):
    codes = {character: code for code, character in enumerate(table_characters())}
    return [codes[character] for character in text]


def table_text(image, offset, length):
    characters = table_characters()
    return "".join(characters[image[offset + 2 * i]] for i in range(length))


class TableCase(EditorCase):

    # The table file the case writes, with the new letters.
    table_file = TABLE_FILE

    def prepare_folder(self):
        subprocess.run([Tools.cli, "table", self.table_file], cwd=self.folder, check=True, capture_output=True,
                       timeout=60)
        with open(self.path(self.table_file), encoding="utf-8") as file:
            lines = file.read().splitlines()
        for code, letter in NEW_LETTERS.items():
            lines[code] = "%02X00=%s" % (code, letter)
        with open(self.path(self.table_file), "w", encoding="utf-8", newline="\r\n") as file:
            file.write("\n".join(lines) + "\n")

    def native_cli(self, *args):
        result = subprocess.run([Tools.cli, "--table", TABLE_FILE, *args], cwd=self.folder, capture_output=True,
                                timeout=60)
        return result.returncode, result.stdout.decode("utf-8"), result.stderr.decode("utf-8")

    def assert_list_offers(self, dialog, items):
        """From OK, three tabs reach the find box's list; Down shows each item in turn."""
        self.press(dialog, "Tab", "Tab", "Tab")
        for item in items:
            self.press(dialog, "Down")
            self.wait_text(IDC_FIND_SPECIAL, item)

    def found_through_table(self, offset, length, image):
        return {IDC_ADDRESS: (True, "%x" % offset), IDC_LENGTH: (True, str(length)),
                IDC_MODIFY_TEXT: (True, table_text(image, offset, length) + END_MARKER),
                IDC_REPLACE: (True, "Replace String")}

    def search_string(self):
        """A fresh dialog, its Search for the demo string done."""
        dialog = self.open_editor()
        self.search(dialog, SEARCH_TEXT)
        self.wait_controls(self.found_through_table(self.string_offset, self.string_length, self.working_before),
                           f'Search for "{SEARCH_TEXT}"')
        return dialog


class WindowTableTest(TableCase):

    def setUp(self):
        super().setUp()
        self.string_offset, self.string_length = self.demo_string(SEARCH_TEXT)
        # Its "à" (code 81) shows through the table as "õ".
        self.assertIn(81, self.working_before[self.string_offset:self.string_offset + 2 * self.string_length:2])

    def test_a_letter_the_game_lacks_is_typed_found_replaced_saved_and_read_back(self):
        dialog = self.open_editor()
        self.assert_list_offers(dialog, NEW_LETTERS.values())
        self.close_editor(dialog)

        dialog = self.search_string()
        self.type_into(dialog, 1, IDC_MODIFY_TEXT, NEW_TEXT)
        self.probe.click(DIALOG, IDC_REPLACE)
        expected = bytearray(self.working_before)
        codes = table_codes(NEW_TEXT) + [0] * (self.string_length - len(NEW_TEXT))
        for i, code in enumerate(codes):
            expected[self.string_offset + 2 * i] = code
        self.close_editor(dialog)

        # The new letters are found in the image the window holds, and show as typed.
        dialog = self.open_editor()
        self.search(dialog, NEW_TEXT)
        self.wait_controls(self.found_through_table(self.string_offset, self.string_length, bytes(expected)),
                           f'Search for "{NEW_TEXT}"')
        self.assertEqual(self.probe.text(DIALOG, IDC_MODIFY_TEXT),
                         NEW_TEXT + " " * (self.string_length - len(NEW_TEXT)) + END_MARKER)
        self.probe.click(DIALOG, IDC_SAVE)
        self.wait_working_file(bytes(expected))
        self.close_editor(dialog)
        self.close_main_window()

        code, out, err = self.native_cli("lines", "--working")
        self.assertEqual(code, 0, err)
        self.assertIn(NEW_TEXT, out, "the saved line read through the table")
        code, out, err = self.native_cli("find", NEW_TEXT)
        self.assertEqual(code, 0, err)
        self.assertEqual(out.split()[1], str(self.string_length), out)
        self.assertEqual(int(out.split()[0], 16), self.string_offset, out)

    def test_a_letter_without_an_entry_or_an_overlong_text_writes_nothing(self):
        refusals = [("N\xe1o", "Nothing was written:\nCharacter 2: '\xe1' (U+00E1) has no table entry in "
                                "Kestovar_Hack.tbl."),
                    (OVERLONG_TEXT, f'Nothing was written: "{OVERLONG_TEXT}" takes {len(OVERLONG_TEXT)} codes, '
                                    f'and the string holds {self.string_length}.')]
        for text, refusal in refusals:
            dialog = self.search_string()
            self.type_into(dialog, 1, IDC_MODIFY_TEXT, text)
            self.probe.click(DIALOG, IDC_REPLACE)
            self.assertEqual(self.dismiss_warning(), refusal)
            self.close_editor(dialog)
        # A search for the letter is refused too, naming it.
        dialog = self.open_editor()
        self.search(dialog, "gel\xe1")
        self.assertEqual(self.dismiss_warning(), "Nothing was searched for:\nCharacter 4: '\xe1' (U+00E1) has no "
                                                 "table entry in Kestovar_Hack.tbl.")
        self.probe.click(DIALOG, IDC_SAVE)
        self.close_editor(dialog)
        self.assertEqual(self.read_working_file(), self.working_before, "what the refusals left")
        self.close_main_window()


class ProjectTableTest(TableCase):
    """The table a project file names, with no Kestovar_Hack.tbl beside the
    images: the window takes it as kestovar-cli does."""

    table_file = "pt.tbl"

    def prepare_folder(self):
        super().prepare_folder()
        with open(self.path("kestovar.toml"), "w", encoding="utf-8") as file:
            file.write('table = "pt.tbl"\n')

    def test_the_project_files_table_is_the_windows(self):
        dialog = self.open_editor()
        self.assert_list_offers(dialog, NEW_LETTERS.values())
        self.close_editor(dialog)
        dialog = self.open_editor()
        self.search(dialog, "gel\xe1")
        self.assertEqual(self.dismiss_warning(), "Nothing was searched for:\nCharacter 4: '\xe1' (U+00E1) has no "
                                                 "table entry in pt.tbl.")
        self.close_editor(dialog)
        self.close_main_window()


class BrokenTableTest(TableCase):
    """A table file with an error: one warning, then the game's table."""

    def prepare_folder(self):
        super().prepare_folder()
        with open(self.path(TABLE_FILE), "a", encoding="utf-8") as file:
            file.write("5D00=x\nnot an entry\n")
        with open(self.path(TABLE_FILE), encoding="utf-8") as file:
            self.broken_line = file.read().splitlines().index("5D00=x") + 1

    def after_start(self):
        self.warning = self.dismiss_message_box("Error")

    def test_the_window_warns_once_and_goes_on_with_the_games_table(self):
        self.assertTrue(self.warning.startswith(f"{TABLE_FILE}:{self.broken_line}: "), self.warning)
        self.assertTrue(self.warning.endswith("The game's own table is used."), self.warning)
        self.assertEqual(self.warning.count("\n"), 1, "only the first problem")
        dialog = self.open_editor()
        self.assert_list_offers(dialog, script_text.SPECIAL_CHARACTERS[:2])
        self.close_editor(dialog)
        dialog = self.open_editor()
        self.search(dialog, SEARCH_TEXT)
        self.wait_controls(self.found_controls(*self.demo_string(SEARCH_TEXT)), "found through the game's table")
        self.close_editor(dialog)
        poll(lambda: not self.probe.exists("Error"), EXIT_TIMEOUT, "no second warning")
        self.close_main_window()
