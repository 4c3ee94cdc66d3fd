"""The window on a Polish and a Russian Windows, as Wine makes one of the
locale (ANSI code pages 1250 and 1251): the lists and boxes show the game's
letters as themselves, what is typed is what is searched for and written,
Replace String refuses a text holding a letter the game has no code for and
writes nothing, and a folder with a table file the window does not use gets
one warning at start-up naming it and the command that makes the window use
it. The main path of the editor and the special character lists run as
their own cases under both locales."""

import subprocess

import script_text
from editor_case import DIALOG, END_MARKER, IDC_MODIFY_TEXT, IDC_REPLACE, IDC_SAVE, EditorCase
from program_case import EXIT_TIMEOUT, Tools
from test_dialog import SpecialCharacterTest
from test_editor import StringEditorTest
from wine_session import poll

POLISH = "pl_PL.UTF-8"
RUSSIAN = "ru_RU.UTF-8"
# A string on page 0 of the demo working image, 27 units, holding "à".
SEARCH_TEXT = "glace du pont"
# What a Polish and a Russian translator would type; each letter the game
# lacks was once written as a space or as the "?" of the code page.
POLISH_TEXT = "Mój brat mówi, że latarnię ukradł smok!"
RUSSIAN_TEXT = "Дракон украл фонарь"
# The game's own accented letters, typed: written as their codes.
GAME_LETTERS_TEXT = "à la fête, ô gel"
TABLE_FILE = "polski słownik.tbl"


def refusal(text):
    """The box Replace String shows for a text with letters the game lacks."""
    lines = [f"Character {place}: '{character}' (U+{ord(character):04X}) has no code in the game's table."
             for place, character in enumerate(text, 1)
             if character not in script_text.CHARACTERS and character != END_MARKER]
    return "\n".join(["Nothing was written:"] + lines)


class CodePageCase(EditorCase):
    """Search, the refusal of letters the game lacks and the writing of
    those it has, on the locale of the subclass."""

    typed_text = None  # the translator's text the game cannot write

    def test_letters_the_game_lacks_are_refused_and_its_own_are_written(self):
        offset, length = self.demo_string(SEARCH_TEXT)
        self.assertIn("\xe0", script_text.string_text(self.working_before, offset, length))
        dialog = self.open_editor()
        self.search(dialog, SEARCH_TEXT)
        # The found string shows its "à" and the end marker as themselves.
        self.wait_controls(self.found_controls(offset, length), f'Search for "{SEARCH_TEXT}"')

        self.type_into(dialog, 1, IDC_MODIFY_TEXT, self.typed_text)
        self.probe.click(DIALOG, IDC_REPLACE)
        self.assertEqual(self.dismiss_warning(), refusal(self.typed_text))
        self.probe.click(DIALOG, IDC_SAVE)
        self.wait_working_file(self.working_before)
        self.assertEqual(self.probe.text(DIALOG, IDC_MODIFY_TEXT), self.typed_text, "the box keeps the text")

        self.close_editor(dialog)

        dialog = self.open_editor()
        self.search(dialog, SEARCH_TEXT)
        self.wait_controls(self.found_controls(offset, length), f'Search for "{SEARCH_TEXT}" again')
        expected = self.replace(dialog, offset, length, GAME_LETTERS_TEXT)
        self.probe.click(DIALOG, IDC_SAVE)
        self.wait_working_file(expected)
        self.close_editor(dialog)
        self.close_main_window()


class PolishCodePageTest(CodePageCase):
    locale = POLISH
    typed_text = POLISH_TEXT


class RussianCodePageTest(CodePageCase):
    locale = RUSSIAN
    typed_text = RUSSIAN_TEXT


class PolishStringEditorTest(StringEditorTest):
    locale = POLISH


class RussianStringEditorTest(StringEditorTest):
    locale = RUSSIAN


class PolishSpecialCharacterTest(SpecialCharacterTest):
    locale = POLISH


class RussianSpecialCharacterTest(SpecialCharacterTest):
    locale = RUSSIAN


class UnusedTableTest(EditorCase):
    """A Polish translator's table beside the images, no project file and
    no Kestovar_Hack.tbl: the window warns once, and after the command it
    names, writes the table's letter."""

    locale = POLISH

    def prepare_folder(self):
        subprocess.run([Tools.cli, "table", TABLE_FILE], cwd=self.folder, check=True, capture_output=True,
                       timeout=60)
        with open(self.path(TABLE_FILE), encoding="utf-8") as file:
            lines = file.read().splitlines()
        lines[80] = "5000=ł"
        with open(self.path(TABLE_FILE), "w", encoding="utf-8") as file:
            file.write("\n".join(lines) + "\n")

    def after_start(self):
        self.warning = self.dismiss_message_box("Error")

    def test_the_window_names_the_unused_table_and_the_command_that_uses_it(self):
        self.assertEqual(self.warning,
                         "The window reads and writes the working image through the game's own table, so it "
                         f'refuses every letter the game lacks. This folder holds the table file "{TABLE_FILE}", '
                         "which the window does not use. To use it, run in this folder:\n\n"
                         f'kestovar-cli --table "{TABLE_FILE}" init\n\nand start the window again.')
        poll(lambda: not self.probe.exists("Error"), EXIT_TIMEOUT, "no second warning")
        dialog = self.open_editor()
        self.search(dialog, "gel")
        self.wait_found()
        self.type_into(dialog, 1, IDC_MODIFY_TEXT, "ł")
        self.probe.click(DIALOG, IDC_REPLACE)
        self.assertEqual(self.dismiss_warning(), refusal("ł"))
        self.close_editor(dialog)
        self.close_main_window()

        # The command the warning names, run as the user would, then the window again.
        init = subprocess.run([Tools.cli, "--table", TABLE_FILE, "init"], cwd=self.folder, capture_output=True,
                              timeout=60)
        self.assertEqual(init.returncode, 0, init.stderr)
        self.start_program()
        self.window = self.wait_main_window()
        self.assertFalse(self.probe.exists("Error"), "a warning after init")
        dialog = self.open_editor()
        self.search(dialog, "gel")
        self.wait_found()
        self.type_into(dialog, 1, IDC_MODIFY_TEXT, "ł")
        self.probe.click(DIALOG, IDC_REPLACE)
        self.probe.click(DIALOG, IDC_SAVE)
        # Code 80, the game's "°", is the table's "ł"; the rest of the string spaces.
        self.wait_working_file(script_text.replaced(self.working_before, *self.demo_string("gel"), "\xb0"))
        self.close_editor(dialog)
        self.close_main_window()

