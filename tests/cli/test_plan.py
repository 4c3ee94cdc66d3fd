"""codes and plan on the demo images: which codes nothing shows, and the
letters and letter groups plan gives them, checked by import --dry-run
through the planned table, by a choice made by frequency, and by the working
view after font import of the drawn sheet."""

import collections
import os
import re
import shutil
import subprocess

from PIL import Image

from cli_case import CliCase, demo_folder, demo_lines, line_units, script_text, to_translate, units_text
import font_sheet as fs
from translation_files import po_quote

RENDER = os.environ.get("KESTOVAR_RENDER", "kestovar-render")
ROW = re.compile(r'^([0-9A-F]{2})  ("(?:[^"\\]|\\.)*"|-) +("(?:[^"\\]|\\.)*"|-) +(\d+)(  spare)?$')
TABLE_LINE = re.compile(r"^([0-9A-F]{2})00=(.+)$")
UNFIT = re.compile(r"^([0-9A-F]{7})  over by (\d+) codes?$")
TOO_LONG = re.compile(r"^es\.po:\d+: ([0-9A-F]{7}): the translation is (\d+) codes? too long")
# Letters the game's table lacks that the Spanish below needs.
SPANISH_LETTERS = "ñ¿¡áó"


class PlanCase(CliCase):

    def setUp(self):
        super().setUp()
        fs.quiet_pil()
        lines = to_translate(self.reference, demo_lines())
        # The script proper ends after this line: the view reads the noise
        # after the script bank as lines too, which --to leaves out.
        last = next(i for i, line in enumerate(lines) if self.text(line).startswith("Chapter 1 complete"))
        self.lines = lines[:last + 1]
        self.end = f"{lines[last + 1][0]:07X}"

    def text(self, line, image=None):
        offset, _, _, length = line
        return units_text(line_units(image or self.reference, offset, length))

    def plain(self, line):
        """A translation of the line that uses only unaccented letters."""
        return self.text(line).rstrip(" ").replace("°", "o")

    def write_po(self, translations, name="es.po", lines=None):
        """A PO file translating every line of the script (or of `lines`):
        `translations` (offset -> text) where given, else the line's plain text."""
        entries = ['msgid ""\nmsgstr "Content-Type: text/plain; charset=UTF-8\\n"\n']
        for line in self.lines if lines is None else lines:
            offset = line[0]
            entries.append(f'msgctxt "{offset:07X}"\nmsgid {po_quote(self.text(line))}\n'
                           f'msgstr {po_quote(translations.get(offset, self.plain(line)))}\n')
        self.write_text(name, "\n".join(entries))

    def plan(self, *args):
        return self.cli("plan", "es.po", "--to", self.end, *args)

    def table_lines(self, stdout):
        return [line for line in stdout.splitlines() if TABLE_LINE.match(line)]

    def unfit(self, stdout):
        return {m.group(1): int(m.group(2)) for m in map(UNFIT.match, stdout.splitlines()) if m}

    def planned_table(self, table_lines, name="plan.tbl"):
        """The game's table file with `table_lines` in place of their codes' entries."""
        self.assert_success(self.cli("table", "game.tbl"))
        planned = {line[:4]: line for line in table_lines}
        text = "".join(planned.get(line[:4], line) + "\n" for line in self.read_text("game.tbl").splitlines())
        self.write_text(name, text)
        return name

    def too_long(self, table):
        """What import --dry-run through `table` says: offset -> codes too long."""
        result = self.cli("--table", table, "import", "es.po", "--dry-run", "--to", self.end)
        found = {m.group(1): int(m.group(2)) for m in map(TOO_LONG.match, result.stderr.splitlines()) if m}
        errors = [line for line in result.stderr.splitlines() if re.match(r"^es\.po:\d+: ", line)]
        self.assertEqual(len(errors), len(found), result.stderr)  # nothing but lengths
        self.assertEqual(result.returncode, 1 if found else 0, result.stderr)
        return found

    def long_lines(self, count, minimum=14):
        return [line for line in self.lines if line[3] >= minimum][:count]


class CodesTest(PlanCase):

    def rows(self, *args):
        result = self.assert_success(self.cli("codes", "--to", self.end, *args))
        rows = [ROW.match(row) for row in result.stdout.splitlines()]
        self.assertEqual(len(rows), 93, result.stdout)
        self.assertTrue(all(rows), result.stdout)
        return rows, result.stderr

    def test_a_row_per_code_its_uses_counted_in_both_images_lines(self):
        rows, summary = self.rows()
        # A line not translated may show either image's text: each code as
        # often as the image that shows it more.
        uses = collections.Counter()
        for offset, _, _, length in self.lines:
            working = collections.Counter(line_units(self.working_before, offset, length))
            uses.update(working | collections.Counter(line_units(self.reference, offset, length)))
        spare = []
        for code, row in enumerate(rows):
            with self.subTest(code=code):
                self.assertEqual(int(row.group(1), 16), code)
                character = script_text.CHARACTERS[code]
                shown = '"' + character.replace("\\", "\\\\").replace('"', '\\"') + '"'
                self.assertEqual((row.group(2), row.group(3)), (shown, shown))
                self.assertEqual(int(row.group(4)), uses[code])
                self.assertEqual(bool(row.group(5)), uses[code] == 0 and code != 0)
                if uses[code] == 0 and code != 0:
                    spare.append(f"{code:02X}")
        self.assertIn(f"codes: {len(spare)} spare codes of 93: {' '.join(spare)}", summary)
        self.assertGreater(len(spare), 0)

    def test_a_translation_s_texts_replace_the_working_lines(self):
        # Every line plain but one that keeps its degree sign: ° is used, the
        # French accents of the working image no longer are.
        degree = next(line for line in self.lines if "°" in self.text(line))
        self.write_po({degree[0]: self.text(degree).rstrip(" ")})
        rows, _ = self.rows("es.po")
        self.assertEqual(int(rows[0x50].group(4)), 1)
        self.assertIsNone(rows[0x50].group(5))
        for code in range(0x51, 0x5D):
            self.assertEqual(rows[code].group(4), "0")
            self.assertEqual(rows[code].group(5), "  spare")
        # With a table file, the working column is its text.
        self.write_text("es.tbl", "".join(f"{c:02X}00={'ñ' if c == 0x51 else ch}\n"
                                          for c, ch in enumerate(script_text.CHARACTERS)))
        result = self.assert_success(self.cli("--table", "es.tbl", "codes", "es.po", "--to", self.end))
        self.assertRegex(result.stdout.splitlines()[0x51], r'^51  "à" +"ñ" +0  spare$')


class PlanTest(PlanCase):

    def spanish(self):
        """Lines 0 to 3 in Spanish with the letters the game lacks, line 4
        keeping its degree sign, and three lines too long by a few codes."""
        lines = self.long_lines(8)
        translations = {
            lines[0][0]: "¿Señor? ¡Mañana!"[:lines[0][3]],
            lines[1][0]: "Niño pequeño",
            lines[2][0]: "¿Cómo está?",
            lines[3][0]: "¡Olé, señor!",
        }
        for line in lines[4:7]:
            translations[line[0]] = ("la casa de la sierra " * 10)[:line[3] + 3]
        return translations

    def test_letters_first_then_groups_and_import_agrees(self):
        self.write_po(self.spanish())
        result = self.assert_success(self.plan())
        planned = self.table_lines(result.stdout)
        texts = [TABLE_LINE.match(line).group(2) for line in planned]
        # The letters come first, each named in the summary; then the groups.
        self.assertEqual(sorted(texts[:len(SPANISH_LETTERS)]), sorted(SPANISH_LETTERS))
        self.assertIn("plan: 5 letters without entries: " + " ".join(texts[:5]), result.stderr)
        groups = texts[5:]
        self.assertTrue(groups, result.stdout)
        for group in groups:
            self.assertRegex(group, r"^[^\W\d_]{2}$")  # two letters: never a space, a digit
        # Rows after the table lines, and import through the planned table
        # reports exactly those translations as too long, by as much.
        self.assertEqual(result.stdout.splitlines()[:len(planned)], planned)
        self.assertEqual(self.too_long(self.planned_table(planned)), self.unfit(result.stdout))

    def test_what_still_does_not_fit_is_what_import_finds(self):
        # Two codes for lines far too long: most stay too long, and plan
        # names them as import does.
        translations = {line[0]: ("perro gato " * 20)[:3 * line[3]] for line in self.long_lines(6)}
        self.write_po(translations)
        result = self.assert_success(self.plan("--codes", "51,52"))
        unfit = self.unfit(result.stdout)
        self.assertTrue(unfit, result.stdout)
        self.assertEqual(self.too_long(self.planned_table(self.table_lines(result.stdout))), unfit)
        self.assertIn(f"plan: {len(unfit)} translations still do not fit, of 6 without the plan", result.stderr)

    def test_beats_a_choice_by_frequency(self):
        # Many short lines full of "th", which fit anyway, and three lines
        # one code too long that "qz" would shorten: the most frequent group
        # saves nothing.
        long_lines = self.long_lines(3)
        translations = {line[0]: "th th th" for line in self.lines if 8 <= line[3] and line not in long_lines}
        self.assertGreater(len(translations), 100)
        for offset, _, _, length in long_lines:
            translations[offset] = ("qz" * length)[:length + 1]
        self.write_po(translations)
        pairs = collections.Counter(text[i:i + 2] for text in translations.values() for i in range(len(text) - 1)
                                    if text[i:i + 2].isalpha())
        frequent = pairs.most_common(1)[0][0]
        self.assertEqual(frequent, "th")
        by_frequency = self.too_long(self.planned_table([f"5000={frequent}"], "frequency.tbl"))
        self.assertEqual(len(by_frequency), 3)

        result = self.assert_success(self.plan("--codes", "50"))
        self.assertEqual(self.table_lines(result.stdout), ["5000=qz"])
        self.assertEqual(self.unfit(result.stdout), {})
        self.assertEqual(self.too_long(self.planned_table(self.table_lines(result.stdout))), {})

    def test_a_code_the_script_uses_is_never_offered(self):
        translations = self.spanish()
        degree = next(line for line in self.lines if "°" in self.text(line))
        translations[degree[0]] = self.text(degree).rstrip(" ")  # keeps "4 °C": ° stays in use
        self.write_po(translations)
        codes = self.assert_success(self.cli("codes", "es.po", "--to", self.end)).stdout.splitlines()
        uses = {int(row[:2], 16): int(ROW.match(row).group(4)) for row in codes}
        result = self.assert_success(self.plan())
        planned = [int(TABLE_LINE.match(line).group(1), 16) for line in self.table_lines(result.stdout)]
        self.assertTrue(planned)
        self.assertNotIn(0x50, planned)
        for code in planned:
            self.assertEqual(uses[code], 0, code)
        # Asked for, a used code is refused and named, with its uses; nothing is planned.
        refused = self.assert_failure(self.plan("--codes", "50,51,19"),
                                      'plan: code 50 ("°") is shown 1 time;',
                                      f'plan: code 19 ("A") is shown {uses[0x19]} times;')
        self.assertNotIn("code 51", refused.stderr)

    def test_the_same_input_gives_the_same_bytes(self):
        self.write_po(self.spanish())
        first = self.assert_success(self.plan("--draw", "one.png"))
        second = self.assert_success(self.plan("--draw", "two.png"))
        self.assertEqual(first.stdout, second.stdout)
        self.assertEqual(first.stderr.replace("one.png", "two.png"), second.stderr)
        self.assertEqual(self.read_bytes("one.png"), self.read_bytes("two.png"))

    def test_the_drawn_sheet_imports_and_shows_in_the_working_view(self):
        translations = self.spanish()
        first = self.lines[0]
        translations[first[0]] = "¿Señor?"
        self.write_po(translations)
        result = self.assert_success(self.plan("--draw", "drawn.png"))
        planned = self.table_lines(result.stdout)
        codes = {TABLE_LINE.match(line).group(2): int(TABLE_LINE.match(line).group(1), 16) for line in planned}
        sheet = Image.open(self.path("drawn.png"))
        self.assertEqual((sheet.mode, sheet.size), ("P", (256, 128)))
        exported = self.path("before.png")
        self.assert_success(self.cli("font", "export", exported))
        before, drawn = list(Image.open(exported).getdata()), list(sheet.getdata())
        # Only the planned glyphs differ from the working image's sheet.
        changed = sorted({fs.code_at(i % 256, i // 256) for i in range(256 * 128) if before[i] != drawn[i]})
        self.assertTrue(set(changed) <= set(codes.values()), changed)
        # ¿ is ? turned: its pixels from the glyph of ? read backwards.
        question = [drawn[y * 256 + x] for x, y in (fs.glyph_pixel(0x18, k) for k in range(128))]
        turned = [drawn[y * 256 + x] for x, y in (fs.glyph_pixel(codes["¿"], k) for k in range(128))]
        self.assertEqual(turned, question[::-1])

        self.assert_success(self.cli("font", "import", "drawn.png"))
        table = self.planned_table(planned)
        self.assert_success(self.cli("--table", table, "import", "es.po", "--to", self.end))
        out = self.path("page0.png")
        subprocess.run([RENDER, "--working", "--out", out], cwd=self.folder, check=True, capture_output=True,
                       timeout=60)
        page = Image.open(out).convert("RGB")
        # Page 0, line 0: the offset and a colon, then the line from column 9;
        # its first cell shows ¿, its third ñ (S, e, ñ).
        background = page.getpixel((100 + 9 * 10 + 9, 10))
        for column, letter in ((0, "¿"), (3, "ñ")):
            left = 100 + (9 + column) * 10
            for k in range(128):
                x, y = fs.glyph_pixel(codes[letter], k)
                grey = fs.GREYS[drawn[y * 256 + x]]
                with self.subTest(letter=letter, pixel=k):
                    self.assertEqual(page.getpixel((left + k % 8, 10 + k // 8)),
                                     background if grey is None else (grey, grey, grey))

    def test_usage_errors_and_files_never_written(self):
        self.write_po({})
        for codes, message in (("5D", "5D is not a character code"), ("zz", "'zz' is not a code"),
                               ("50,", "'' is not a code"), ("58-52", "the range 58-52 ends before it starts")):
            with self.subTest(codes=codes):
                self.assert_usage_error(self.plan("--codes", codes), message)
        self.assert_usage_error(self.cli("plan"), "missing argument")
        self.assert_failure(self.plan("--draw", "es.po"), "is also an input (es.po); the output needs a file of its own")
        self.assert_failure(self.plan("--draw", "Kestovar_Hack.gba"), "is also an image")
        self.assert_failure(self.cli("plan", "missing.po"), "missing.po")
        self.assert_working_unchanged()


class ReadablePlanTest(PlanCase):
    """What the player reads: groups of two letters that never hold a space,
    codes no line of the script shows, lines that cannot move planned
    first, and a drawn sheet that says which cells it left empty."""

    def glyph(self, picture, code):
        return [picture[y * 256 + x] for x, y in (fs.glyph_pixel(code, k) for k in range(128))]

    def test_groups_are_two_letters_unless_longer_are_allowed(self):
        # "sch" over and over, 10 codes too long: "sch" makes each fit, no
        # pair of letters does; the words of the Spanish tempt a group with a space.
        lines = [line for line in self.lines if 15 <= line[3] < 20][:3]
        translations = {line[0]: ("sch" * 20)[:line[3] + 10] for line in lines}
        translations.update(self.spanish_words())
        self.write_po(translations)
        pairs = self.assert_success(self.plan("--codes", "51"))
        self.assertRegex(self.table_lines(pairs.stdout)[0], r"^5100=[a-z]{2}$")
        self.assertEqual(set(self.unfit(pairs.stdout)) >= {f"{line[0]:07X}" for line in lines}, True)
        everything = self.assert_success(self.plan())
        for line in self.table_lines(everything.stdout):
            self.assertRegex(line, r"^[0-9A-F]{2}00=[^\W\d_]{1,2}$")
        longer = self.assert_success(self.plan("--codes", "51", "--longest", "3"))
        # Of sch, chs and hsc, which save the same: the first in byte order.
        self.assertEqual(self.table_lines(longer.stdout), ["5100=chs"])
        self.assertFalse(set(self.unfit(longer.stdout)) & {f"{line[0]:07X}" for line in lines}, longer.stdout)
        self.assertEqual(self.too_long(self.planned_table(["5100=chs"])), self.unfit(longer.stdout))
        for value in ("1", "9", "x", ""):
            with self.subTest(longest=value):
                self.assert_usage_error(self.plan("--longest", value), "--longest")

    def spanish_words(self):
        """Overlong lines of short words: a group ending in a space would save the most."""
        return {line[0]: ("la casa de la sierra " * 10)[:line[3] + 3] for line in self.long_lines(3, 20)}

    def test_a_code_any_line_of_the_script_shows_is_kept_whatever_the_file_holds(self):
        # The project's script is every line; the file and the range hold the
        # first ten. Codes that only later lines show (in either image) are
        # no more spare than those of the first ten.
        self.write_text("kestovar.toml", f'script = ["{self.lines[0][0]:07X}-{self.end}"]\n')
        first, cut = self.lines[:10], f"{self.lines[10][0]:07X}"
        self.write_po({line[0]: "Se\u00f1or" for line in first}, lines=first)
        used_later = set()
        for offset, _, _, length in self.lines[10:]:
            used_later |= set(line_units(self.reference, offset, length))
            used_later |= set(line_units(self.working_before, offset, length))
        used_first = {unit for line in first for unit in line_units(self.working_before, line[0], line[3])}
        self.assertTrue(used_later - used_first)  # what a plan of the first ten alone would give away
        rows = self.assert_success(self.cli("codes", "es.po", "--to", cut)).stdout.splitlines()
        spare = {int(row[:2], 16) for row in rows if row.endswith("spare")}
        self.assertTrue(spare)
        self.assertFalse(spare & used_later, sorted(spare & used_later))
        result = self.assert_success(self.cli("plan", "es.po", "--to", cut))
        planned = {int(TABLE_LINE.match(line).group(1), 16) for line in self.table_lines(result.stdout)}
        self.assertTrue(planned)
        self.assertFalse(planned & used_later)
        later = [line[0] for line in self.lines[10:]]
        self.assertIn(f"plan: {len(later)} lines of the script not translated in es.po, their codes kept: "
                      + " ".join(f"{offset:07X}" for offset in later[:8]) + f" and {len(later) - 8} more",
                      result.stderr)

    def test_lines_whose_messages_cannot_move_are_planned_first(self):
        shutil.copyfile(os.path.join(demo_folder(), "Kestovar.tbl"), self.path("Kestovar.tbl"))
        lines = self.long_lines(40)
        self.write_po({line[0]: ("qz" * line[3])[:line[3] + 1] for line in lines})
        # Which of them can move, as import says.
        said = self.cli("--table", "Kestovar.tbl", "import", "es.po", "--dry-run", "--to", self.end).stderr
        can = set(re.findall(r"([0-9A-F]{7}): the translation[^\n]*its message can move", said))
        cannot = set(re.findall(r"([0-9A-F]{7}): the translation[^\n]*its message cannot move", said))
        self.assertGreater(len(can), 2, said)
        self.assertTrue(cannot, said)
        # The movable lines all want "qz"; one that cannot move wants "xw".
        fixed = next(line for line in lines if f"{line[0]:07X}" in cannot)
        translations = {line[0]: ("qz" * line[3])[:line[3] + 1] for line in lines if f"{line[0]:07X}" in can}
        translations[fixed[0]] = ("xw" * fixed[3])[:fixed[3] + 1]
        self.write_po(translations)
        plan = self.cli("--table", "Kestovar.tbl", "plan", "es.po", "--to", self.end, "--codes", "51")
        self.assert_success(plan)
        self.assertEqual(self.table_lines(plan.stdout), ["5100=wx"])  # "wx" and "xw" save the same
        left = set(re.findall(r"^([0-9A-F]{7})  over by 1 code; its message can move$", plan.stdout, re.M))
        self.assertEqual(left, can & {f"{offset:07X}" for offset in translations})
        self.assertIn(f"plan: {len(left)} overlong lines left to import --relocate (their messages can move); "
                      "groups chosen for the 1 that cannot", plan.stderr)
        in_place = self.cli("--table", "Kestovar.tbl", "plan", "es.po", "--to", self.end, "--codes", "51",
                            "--in-place")
        self.assertEqual(self.table_lines(self.assert_success(in_place).stdout), ["5100=qz"])
        self.assertNotIn("left to import --relocate", in_place.stderr)
        # Through the planned table, import --relocate moves the rest and fits them all.
        table = self.planned_table(["5100=wx"])
        self.write_text(table, self.read_text(table) + "/FFFF\n")
        self.assert_success(self.cli("--table", table, "import", "es.po", "--relocate", "--dry-run", "--to", self.end))

    def test_the_drawn_sheet_composes_marks_and_names_what_it_could_not_draw(self):
        lines = self.long_lines(3)
        translations = {lines[0][0]: "K\u00fc\u00df \u201eMo\u201c"[:lines[0][3]],
                        lines[1][0]: "\u00c4rger \u00fcber"}
        translations.update({line[0]: ("mama papa " * 10)[:line[3] + 3] for line in self.long_lines(6)[3:]})
        self.write_po(translations)
        result = self.assert_success(self.plan("--draw", "drawn.png"))
        codes = {TABLE_LINE.match(line).group(2): int(TABLE_LINE.match(line).group(1), 16)
                 for line in self.table_lines(result.stdout)}
        for letter in ("K", "\u00fc", "\u00df", "\u201e", "\u201c", "\u00c4"):
            self.assertIn(letter, codes)
        not_drawn = re.search(r"; not drawn: (.*) \u2014 draw these cells yourself$", result.stderr, re.M)
        self.assertIsNotNone(not_drawn, result.stderr)
        self.assertEqual(sorted(not_drawn.group(1).split(" ")), sorted(["K", "\u00df", "\u201e", "\u201c"]))
        self.assert_success(self.cli("font", "export", "before.png"))
        before, drawn = list(Image.open(self.path("before.png")).getdata()), list(Image.open(self.path("drawn.png")).getdata())
        ink = lambda index: index not in (0, 15)
        for letter in ("K", "\u00df", "\u201e", "\u201c"):
            self.assertFalse(any(ink(index) for index in self.glyph(drawn, codes[letter])), letter)
        # ü is u with the dots ï has beyond i, above it; Ä is A with them.
        for marked, base in (("\u00fc", 0x49), ("\u00c4", 0x19)):
            made, plain = self.glyph(drawn, codes[marked]), self.glyph(before, base)
            dots = [k for k in range(128) if ink(made[k]) and not ink(plain[k])]
            self.assertTrue(dots, marked)
            self.assertTrue(all(made[k] == plain[k] for k in range(128) if ink(plain[k])), marked)
            top = min(k // 8 for k in range(128) if ink(plain[k]))
            self.assertTrue(all(k // 8 < top for k in dots), marked)
        # A pair of letters: each in its half, the last column of each empty.
        groups = [text for text in codes if len(text) == 2]
        self.assertTrue(groups, result.stdout)
        for group in groups:
            cell = self.glyph(drawn, codes[group])
            self.assertFalse(any(ink(cell[k]) for k in range(128) if k % 8 in (3, 7)), group)
            self.assertTrue(any(ink(cell[k]) for k in range(128) if k % 8 < 3), group)
            self.assertTrue(any(ink(cell[k]) for k in range(128) if 3 < k % 8 < 7), group)
