"""lines: the script view's lines, checked against the lines worked out from
the unit rules here."""

from cli_case import CliCase, demo_lines, line_units, script_lines, units_text


class LinesTest(CliCase):

    def expected(self, image, lines):
        out = []
        for offset, _page, _line, length in lines:
            text = units_text(line_units(image, offset, length))
            out.append(f"{offset:07X}  {text}" if length else f"{offset:07X}")
        return "".join(line + "\n" for line in out)

    def test_every_reachable_line_of_either_image(self):
        lines = demo_lines()
        self.assertEqual(self.assert_success(self.cli("lines")).stdout, self.expected(self.reference, lines))
        self.assertEqual(self.assert_success(self.cli("lines", "--working")).stdout,
                         self.expected(self.working_before, lines))

    def test_units_that_are_no_characters_are_tokens(self):
        offset, _, _, length = demo_lines()[3]
        working = bytearray(self.working_before)
        working[offset:offset + 6] = bytes([0x34, 0x12, 0x5D, 0x00, 0x5C, 0x00])
        self.write_bytes("Kestovar_Hack.gba", bytes(working))
        first = self.assert_success(self.cli("lines", "--working")).stdout.splitlines()[3]
        self.assertTrue(first.startswith(f"{offset:07X}  <1234><005D>\u00e6"), first)

    def test_a_line_without_characters_prints_its_offset_alone(self):
        # Page 0 begins on control units: line 0 has no characters, line 1
        # begins at the next character unit.
        reference = bytearray(self.reference)
        reference[0x94460:0x94464] = b"\xff\xff\x00\x01"
        self.write_bytes("Kestovar.gba", bytes(reference))
        out = self.assert_success(self.cli("lines")).stdout.splitlines()
        self.assertEqual(out[0], "0094460")
        self.assertTrue(out[1].startswith("0094464  apter 1: The Lantern"), out[1])
        self.assertEqual(out[:5], self.expected(bytes(reference), script_lines(bytes(reference))[:5]).splitlines())

    def test_from_and_to_in_either_notation_and_place(self):
        lines = demo_lines()
        start, end = lines[10][0], lines[20][0]
        expected = self.expected(self.reference, lines[10:20])
        for args in (["--from", f"{start:07X}", "--to", f"{end:07X}", "lines"],
                     ["lines", "--from", f"0x{start:x}", "--to", f"0X{end:X}"],
                     ["--from", f"{start:x}", "lines", f"--to={end:x}"],
                     ["--from", "0", "--to", "0", "lines", "--from", f"{start:x}", "--to", f"{end:x}"]):
            with self.subTest(args=args):
                self.assertEqual(self.assert_success(self.cli(*args)).stdout, expected)
