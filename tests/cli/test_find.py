"""find: every string the string editor's Search and Find Next would show,
checked against the matching rules worked out here."""

from cli_case import script_text, CliCase, line_units, units_text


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
