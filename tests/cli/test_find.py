"""find: every string the string editor's Search and Find Next would show,
checked against the matching rules worked out here."""

import re

from cli_case import script_text, CliCase, demo_lines, line_units, units_text


def unit_pattern(positions):
    """A bytes pattern matching, at each position, any of its units (little-endian)."""
    return re.compile(b"".join(b"(?:" + b"|".join(re.escape(bytes([u & 0xFF, u >> 8])) for u in units) + b")"
                               for units in positions), re.DOTALL)


def positions_of(text, ignore_case=False):
    """The units each character of TEXT matches: its code, with ignore_case
    also its other case's (by Python's own case mapping); <XXXX> its unit."""
    positions = []
    for token, character in re.findall(r"(<[0-9A-Fa-f]{4}>)|(.)", text, re.DOTALL):
        if token:
            positions.append({int(token[1:5], 16)})
            continue
        forms = {character, character.upper(), character.lower()} if ignore_case else {character}
        positions.append({script_text.CODES[form] for form in forms if form in script_text.CODES})
    return positions


def find_positions(image, pattern, start):
    """The lowest even offset at or after `start` where the pattern matches, or None."""
    match = pattern.search(image, start)
    while match and match.start() % 2:
        match = pattern.search(image, match.start() + 1)
    return match


class FindTest(CliCase):

    def expected(self, image, text):
        """The dialog's Search, then Find Next until nothing is found."""
        out, start = [], 0
        while True:
            match = script_text.find_units(image, text, start)
            if match is None:
                return "".join(out)
            offset, length = script_text.enclosing_string(image, match)
            out.append(f"{offset:07X}  {length}  {units_text(line_units(image, offset, length))}\n")
            start = offset + 2 * length

    def test_every_string_in_order_in_either_image(self):
        for args, image, text in ((["find", "lanterne"], self.working_before, "lanterne"),
                                  (["find", "the", "--in", "reference"], self.reference, "the"),
                                  (["find", "--in=working", "é"], self.working_before, "é")):
            with self.subTest(args=args):
                expected = self.expected(image, text)
                self.assertGreater(expected.count("\n"), 1, "a text the demo images hold more than once")
                result = self.assert_success(self.cli(*args))
                self.assertEqual(result.stdout, expected)
                self.assertEqual(result.stderr, "")

    def expected_any(self, image, positions):
        """Search and Find Next for a search of unit sets: from the character
        units before the match to the first control unit after it."""
        pattern, out, start = unit_pattern(positions), [], 0
        while (match := find_positions(image, pattern, start)) is not None:
            begin, end = match.start(), match.end()
            while begin > 0 and script_text.is_char_unit(image, begin - 2):
                begin -= 2
            while end < len(image) and script_text.is_char_unit(image, end):
                end += 2
            length = (end - begin) // 2
            out.append(f"{begin:07X}  {length}  {units_text(line_units(image, begin, length))}\n")
            start = end
        return "".join(out)

    def test_ignore_case_matches_both_cases_where_the_table_has_both(self):
        for args, text in ((["-i", "VALMORNE"], "VALMORNE"), (["--ignore-case", "lanTERNE"], "lanTERNE"),
                           (["-i", "É"], "É"), (["-i", "kE"], "kE")):
            with self.subTest(args=args):
                positions = positions_of(text, ignore_case=True)
                expected = self.expected_any(self.working_before, positions)
                self.assertGreater(expected.count("\n"), 1, "a text the demo images hold more than once")
                result = self.assert_success(self.cli("find", *args))
                self.assertEqual(result.stdout, expected)
                # No capital K or É in the table, but their small letters count.
                self.assertEqual(result.stderr, "")
        self.assertIn("é", self.assert_success(self.cli("find", "-i", "É")).stdout)
        self.assertNotEqual(self.cli("find", "-i", "valmorne").stdout, self.cli("find", "valmorne").stdout)

    def test_unit_tokens_are_read_as_import_reads_them(self):
        image = self.working_before
        # The control unit after the first line that has one, and the word before it.
        line = next(line for line in demo_lines() if line[3] >= 4 and not script_text.is_char_unit(
            image, line[0] + 2 * line[3]) and image[line[0] + 2 * line[3] + 1])
        offset, _, _, length = line
        unit = image[offset + 2 * length] | image[offset + 2 * length + 1] << 8
        word = units_text(line_units(image, offset + 2 * length - 6, 3))
        for text in (f"{word}<{unit:04X}>", f"{word}<{unit:04x}>", f"<{unit:04X}>"):
            with self.subTest(text=text):
                expected = self.expected_any(image, positions_of(text))
                self.assertIn(f"{offset:07X}  ", expected)
                self.assertEqual(self.assert_success(self.cli("find", text)).stdout, expected)

    def test_lines_holding_the_text(self):
        for args, image, text, ignore_case in ((["Tobin"], self.working_before, "Tobin", False),
                                               (["-i", "TOBIN", "--in", "reference"], self.reference, "TOBIN", True),
                                               (["-i", "lanterne"], self.working_before, "lanterne", True)):
            with self.subTest(args=args):
                pattern = unit_pattern(positions_of(text, ignore_case))
                expected = []
                for offset, page, line, length in demo_lines():
                    data = image[offset:offset + 2 * length]
                    if find_positions(data, pattern, 0) is not None:
                        expected.append(f"{offset:07X}  page {page} line {line}  "
                                        f"{units_text(line_units(image, offset, length))}\n")
                self.assertGreater(len(expected), 1)
                result = self.assert_success(self.cli("find", "--lines", *args))
                self.assertEqual(result.stdout, "".join(expected))
        self.assert_failure(self.cli("find", "--lines", "qzxjv"), "no line holds the text")

    def test_case_matters(self):
        self.assert_success(self.cli("find", "Valmorne"))
        self.assert_failure(self.cli("find", "valmorne"), "Search String was not found")

    def test_a_character_without_table_entry_is_warned_and_searched_as_a_space(self):
        result = self.assert_success(self.cli("find", "Kthe", "--in", "reference"))
        self.assertEqual(result.stdout, self.expected(self.reference, " the"))
        self.assertIn("'K' (character 1) has no table entry", result.stderr)
        result = self.cli("find", "de€l")
        self.assertIn("'€' (character 3) has no table entry", result.stderr)

    def test_only_79_characters_are_searched_as_in_the_dialog(self):
        text = "a" * 79
        result = self.cli("find", text + "bcd")
        self.assertEqual(result.stdout, self.expected(self.working_before, text))
        self.assertIn("only the first 79 characters", result.stderr)

    def test_nothing_found_is_exit_1(self):
        self.assert_failure(self.cli("find", "qzxjv"), "Search String was not found")

    def test_usage_errors(self):
        for args, message in ((["find"], "missing argument"), (["find", ""], "TEXT is empty"),
                              (["find", "a", "--in", "both"], "--in takes reference or working"),
                              (["find", "a", "b"], "unexpected argument 'b'")):
            with self.subTest(args=args):
                self.assert_usage_error(self.cli(*args), message)


class FindByTextTest(CliCase):
    """With a table of letter groups, find matches what the working text
    says, whichever codes spell it, groups running across the match's ends."""

    # "Lanterne de l'aube" in the Spanish table's groups: La, nte, rne, "de ".
    SPELLED = ["L", "a", 0x5B, "r", "n", "e", " ", 0x5C, "l", "'", "a", "u", "b", "e"]

    def setUp(self):
        super().setUp()
        from test_table_file import spanish_table, table_file
        self.write_text("es.tbl", table_file(spanish_table()))
        self.line = next(l for l in demo_lines() if l[3] >= len(self.SPELLED) + 2 and l[0] > 0x94460)
        offset, _, _, length = self.line
        units = [u if isinstance(u, int) else script_text.CODES[u] for u in self.SPELLED]
        units += [0] * (length - len(units))
        working = bytearray(self.read_bytes("Kestovar_Hack.gba"))
        for i, unit in enumerate(units):
            working[offset + 2 * i:offset + 2 * i + 2] = bytes([unit & 0xFF, unit >> 8])
        self.write_bytes("Kestovar_Hack.gba", bytes(working))

    def found_lines(self, *args):
        result = self.assert_success(self.cli("--table", "es.tbl", "find", "--lines", *args))
        return [int(line.split()[0], 16) for line in result.stdout.splitlines()]

    def test_a_match_across_groups_is_found_in_lines_and_strings(self):
        offset = self.line[0]
        for text, ignore_case in (("Lanterne", False), ("Lanterne de", False), ("terne de l", False),
                                  ("ne de l'", False), ("LANTERNE DE L'AUBE", True), ("e d", False)):
            with self.subTest(text=text):
                options = ("-i",) if ignore_case else ()
                self.assertIn(offset, self.found_lines(*options, text))
                strings = self.assert_success(self.cli("--table", "es.tbl", "find", *options, text)).stdout
                self.assertIn(f"{offset:07X}  {self.line[3]}  Lanterne de l'aube", strings)
        self.assertNotIn(offset, self.found_lines("lanterne"))
        # The game's table reads the codes as the French accents: no Lanterne there.
        plain = self.cli("find", "--lines", "Lanterne de l")
        self.assertNotIn(f"{offset:07X}", plain.stdout)

    def test_the_strings_match_the_lines_found(self):
        lines = self.found_lines("-i", "de ")
        strings = self.assert_success(self.cli("--table", "es.tbl", "find", "-i", "de ")).stdout.splitlines()
        starts = {int(s.split()[0], 16) for s in strings}
        # A line is one script string; the strings also cover bytes the window never reaches.
        self.assertIn(self.line[0], lines)
        self.assertLessEqual(set(lines), starts)

    def test_a_character_no_code_holds_is_an_error(self):
        self.assert_failure(self.cli("--table", "es.tbl", "find", "Kante"),
                            "find: TEXT, character 1: 'K' (U+004B) has no table entry in es.tbl")
