"""--table FILE.tbl: the working image read and written through a table file
of its own (remapped codes, entries of several letters), the reference kept
on the game's table; every error of a bad table file listed, nothing done."""

import re
import subprocess

from cli_case import WORKING_FILE, demo_lines, line_units, script_text, units_text
from test_translation import TranslationCase
from translation_files import msgstr_line, set_msgstr

# The codes a Spanish translation can spare (French accents, the degree sign)
# redrawn as the letters and marks it needs, and as letter groups.
SPANISH = {0x50: "ñ", 0x51: "á", 0x52: "í", 0x53: "ó", 0x54: "ú", 0x56: "¿", 0x57: "¡", 0x59: "qu",
           0x5A: "en", 0x5B: "nte", 0x5C: "de "}


def spanish_table():
    """code -> text, as this test reads the table it writes."""
    table = {code: character for code, character in enumerate(script_text.CHARACTERS)}
    table.update(SPANISH)
    return table


def table_file(table, line_end="\r\n"):
    """A table file as a translator's editor saves it: a byte order mark,
    CRLF, a comment and a line of a kind this tool leaves out."""
    lines = ["# Spanish glyphs over the French accents", "*FF00"]
    lines += [f"{code:02X}00={text}" for code, text in sorted(table.items())]
    return "\ufeff" + line_end.join(lines) + line_end


def decoded(table, units):
    return "".join(table[u] if u in table else f"<{u:04X}>" for u in units)


class TableFileCase(TranslationCase):

    def setUp(self):
        super().setUp()
        self.table = spanish_table()
        self.write_text("es.tbl", table_file(self.table))

    def es(self, *args):
        return self.cli("--table", "es.tbl", *args)

    def working_text(self, line, image=None):
        offset, _, _, length = line
        return decoded(self.table, line_units(image or self.read_bytes(WORKING_FILE), offset, length))


class TableFileErrorTest(TableFileCase):

    def test_every_error_is_listed_and_nothing_is_done(self):
        self.write_bytes("bad.tbl", b"0000= \n"        # 1 fine
                         b"1900\n"                     # 2 no '='
                         b"190=A\n"                    # 3 three digits
                         b"5D00=x\n"                   # 4 past the character units
                         b"0000=y\n"                   # 5 code given twice
                         b"3000=\n"                    # 6 empty text
                         b"3100=<b>\n"                 # 7 the token brackets
                         b"\\FF00\n"                   # 8 a warning only
                         b"3200=\xe9\n")               # 9 Latin-1, not UTF-8
        self.export("script.po")
        expected = [
            (2, "no '='"),
            (3, "'190' is not four hex digits"),
            (4, "5D00 is not a character unit: character units are 0000 to 5C00"),
            (5, "code 0000 was already given on line 1"),
            (6, "the text after '=' is empty"),
            (7, "holds '<' or '>'"),
            (8, "warning: an end token"),
            (9, "invalid UTF-8"),
        ]
        for command in (["lines", "--working"], ["import", "script.po"], ["export", "other.po"]):
            with self.subTest(command=command[0]):
                result = self.assert_failure(self.cli("--table", "bad.tbl", *command))
                problems = result.stderr.splitlines()
                self.assertEqual(len(problems), len(expected), result.stderr)
                for problem, (line, message) in zip(problems, expected):
                    self.assertRegex(problem, rf"^bad\.tbl:{line}: ")
                    self.assertIn(message, problem)
        self.assert_working_unchanged()
        with self.assertRaises(FileNotFoundError):
            self.read_bytes("other.po")

    def test_a_missing_table_file_is_named(self):
        self.assert_failure(self.cli("--table", "absent.tbl", "lines", "--working"), "absent.tbl:")

    def test_warnings_go_to_stderr_and_the_command_runs(self):
        result = self.assert_success(self.es("lines", "--working"))
        self.assertEqual(result.stderr.splitlines(),
                         ["es.tbl:2: warning: a newline marker (*HEX) is not read: this tool writes control units "
                          "as <XXXX>; line left out"])
        self.write_text("twice.tbl", "0000= \n0100=a\n0200=a\n")
        result = self.assert_success(self.cli("--table", "twice.tbl", "lines", "--working", "-o", "out.txt"))
        self.assertIn("twice.tbl:3: warning: the text 'a' is code 0100's too (line 2); encoding takes 0100",
                      result.stderr)


class TableFileCommandTest(TableFileCase):

    def test_lines_and_diff_read_the_working_image_through_the_table(self):
        # Demo line 3 of the working image holds French accents: the codes
        # this table redraws, so the game now shows the Spanish letters.
        reference_lines = self.assert_success(self.es("lines")).stdout
        self.assertEqual(reference_lines, self.assert_success(self.cli("lines")).stdout)
        shown = self.assert_success(self.es("lines", "--working")).stdout.splitlines()
        for text, line in zip(shown, demo_lines()):
            self.assertEqual(text, f"{line[0]:07X}" + ("  " + self.working_text(line) if line[3] else ""))
        diff = self.assert_success(self.es("diff")).stdout
        accented = next(line for line in self.lines if "á" in self.working_text(line))
        self.assertIn(f"\n-{self.text(self.reference, accented)}\n+{self.working_text(accented)}\n", "\n" + diff)

    def test_a_line_of_untouched_bytes_holding_a_redrawn_code_counts_as_changed(self):
        stat = self.assert_success(self.es("diff", "--stat")).stdout.splitlines()[-1]
        plain = self.assert_success(self.cli("diff", "--stat")).stdout.splitlines()[-1]
        changed = sum(1 for line in demo_lines() if line[3] and
                      self.working_text(line) != self.text(self.reference, line))
        self.assertIn(f", {changed} changed,", stat)
        self.assertGreater(changed, int(re.search(r", (\d+) changed,", plain).group(1)))

    def test_export_then_import_changes_no_byte(self):
        for name in ("script.po", "script.csv"):
            with self.subTest(name=name):
                self.assert_success(self.es("export", name))
                result = self.assert_success(self.es("import", name))
                self.assertEqual(self.summary(result)[0], 0)
                self.assert_working_unchanged()

    def test_po_export_msgid_on_the_games_table_msgstr_through_the_table(self):
        self.assert_success(self.es("export", "script.po"))
        po = self.read_text("script.po")
        line = next(line for line in self.lines if "á" in self.working_text(line))
        text = self.working_text(line)
        self.assertIn(f'#. page {line[1]}, line {line[2]}, at most {line[3]} codes\n#: script:0x{line[0]:07X}\n'
                      f'#, max-length:{line[3]}\nmsgctxt "{line[0]:07X}"\n'
                      f'msgid "{self.text(self.reference, line)}"\nmsgstr "{text.rstrip(" ")}', po)
        subprocess.run(["msgfmt", "--check", "-o", "/dev/null", self.path("script.po")], check=True,
                       capture_output=True)

    def test_a_fit_only_the_fewest_codes_reach_then_find_and_round_trip(self):
        offset, _, _, length = line = self.untranslated[0]
        # "gente" takes g, e, nte: 3 codes; longest match first (g, en, t, e) takes 4.
        text = "gente" * (length // 3)
        self.assert_success(self.es("export", "script.po"))
        self.write_text("es.po", set_msgstr(self.read_text("script.po"), offset, text))
        self.assertEqual(self.summary(self.assert_success(self.es("import", "es.po")))[0], 1)
        units = line_units(self.read_bytes(WORKING_FILE), offset, length)
        word = [script_text.CODES["g"], script_text.CODES["e"], 0x5B]
        self.assertEqual(units, word * (length // 3) + [0] * (length % 3))
        self.assertEqual(self.working_text(line).rstrip(" "), text)

        found = self.assert_success(self.es("find", "gente")).stdout
        self.assertIn(f"{offset:07X}  {length}  {text}", found)
        self.assert_failure(self.cli("find", "gente"), "not found")  # the game's codes are not there
        self.assert_failure(self.es("find", "àgente"), "find: TEXT, character 1: 'à' (U+00E0) has no table entry")

        self.working_before = self.read_bytes(WORKING_FILE)
        self.assert_success(self.es("export", "again.po"))
        self.assertIn(f'msgstr "{text}"', self.read_text("again.po"))
        self.assertEqual(self.summary(self.assert_success(self.es("import", "again.po")))[0], 0)
        self.assert_working_unchanged()

    def test_a_code_without_an_entry_reads_and_writes_as_its_token(self):
        table = dict(self.table)
        del table[script_text.CODES["a"]]
        self.write_text("no-a.tbl", table_file(table, "\n"))
        shown = self.assert_success(self.cli("--table", "no-a.tbl", "lines", "--working")).stdout
        first = self.lines[0]
        self.assertIn(f"{first[0]:07X}  " + decoded(table, line_units(self.working_before, first[0], first[3])), shown)
        self.assertIn("<0035>", shown)
        self.assert_success(self.cli("--table", "no-a.tbl", "export", "script.csv"))
        self.assertIn("<0035>", self.read_text("script.csv"))
        self.assertEqual(self.summary(self.assert_success(self.cli("--table", "no-a.tbl", "import", "script.csv")))[0], 0)
        self.assert_working_unchanged()

    def test_padding_uses_the_tables_space(self):
        offset, _, _, length = self.untranslated[0]
        table = dict(self.table)
        table[0] = "~"
        table[0x4F] = " "
        self.write_text("moved.tbl", table_file(table, "\n"))
        self.assert_success(self.cli("--table", "moved.tbl", "export", "script.po"))
        self.write_text("es.po", set_msgstr(self.read_text("script.po"), offset, "Hola"))
        self.assert_success(self.cli("--table", "moved.tbl", "import", "es.po"))
        units = line_units(self.read_bytes(WORKING_FILE), offset, length)
        self.assertEqual(units[4:], [0x4F] * (length - 4))

    def test_every_problem_of_every_entry_in_line_order_at_the_msgstr(self):
        a, b = self.untranslated[:2]
        self.assert_success(self.es("export", "script.po"))
        po = self.read_text("script.po")
        # Too long and holding letters without an entry: both said, the
        # letters counted as one code each.
        po = set_msgstr(po, a[0], "K" + "gente" * (a[3] // 3) + "K")
        po = set_msgstr(po, b[0], "€")
        # A problem the PO reader finds in a later entry comes after them.
        c = self.untranslated[5][0]
        third = msgstr_line(po, c) - 2
        po = po.replace(f'msgctxt "{c:07X}"', 'msgctxt "nothex"')
        self.write_text("es.po", po)
        result = self.assert_failure(self.es("import", "es.po"))
        problems = [line for line in result.stderr.splitlines() if line.startswith("es.po:")]
        first, second = msgstr_line(po, a[0]), msgstr_line(po, b[0])
        self.assertLess(first, second)
        codes = 3 * (a[3] // 3) + 2
        self.assertEqual([int(p.split(":")[1]) for p in problems[:4]], [first] * 3 + [second])
        self.assertGreater(int(problems[4].split(":")[1]), second)
        self.assertLessEqual(int(problems[4].split(":")[1]), third)
        self.assertIn('msgctxt "nothex" is not a hex offset', problems[4])
        self.assertEqual(len(problems), 5)
        self.assertIn("column 1: 'K' (U+004B) has no table entry", problems[0])
        self.assertIn(f"column {2 + 5 * (a[3] // 3)}: 'K'", problems[1])
        self.assertIn(f"the translation is {codes - a[3]} code{'s' if codes - a[3] > 1 else ''} too long "
                      f"({codes} codes; the line holds {a[3]})", problems[2])
        self.assertIn("'€' (U+20AC) has no table entry", problems[3])
        self.assert_working_unchanged()

    def test_a_letter_the_game_lacks_is_written_with_its_code(self):
        offset, _, _, length = self.untranslated[0]
        self.assert_success(self.es("export", "script.po"))
        text = "¿Qué quieres mañana?"[:length]
        self.write_text("es.po", set_msgstr(self.read_text("script.po"), offset, text))
        self.assert_success(self.es("import", "es.po"))
        units = line_units(self.read_bytes(WORKING_FILE), offset, length)
        self.assertEqual(units[:3], [0x56, script_text.CODES["Q"], script_text.CODES["u"]])
        self.assertIn(0x59, units)  # "qu" of "quieres"
        self.assertIn(0x50, units)  # ñ
        self.assertEqual(decoded(self.table, units).rstrip(" "), text)
        # Without the table, the same line reads in the game's letters.
        shown = self.assert_success(self.cli("lines", "--working")).stdout
        self.assertIn(units_text(units), shown)
