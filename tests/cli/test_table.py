"""table: the character table as a .tbl file, read back here as the field's
script tools read one, decoding a line of the demo script."""

import os

from cli_case import script_text, CliCase, demo_lines


class TableTest(CliCase):

    def test_table_file_decodes_the_demo_script(self):
        self.assert_success(self.cli("table", "demo.tbl"))
        data = self.read_bytes("demo.tbl")
        table = {}
        for line in data.decode("utf-8").split("\n")[:-1]:
            key, value = line.split("=", 1)
            self.assertRegex(key, r"^[0-9A-F]{2}00$")
            table[bytes.fromhex(key)] = value
        self.assertEqual(len(table), 93)
        self.assertEqual(table[b"\x00\x00"], " ")
        self.assertEqual(table[bytes([0x5C, 0])], "æ")
        offset, _, _, length = demo_lines()[0]
        raw = self.reference[offset:offset + 2 * length]
        decoded = "".join(table[raw[i:i + 2]] for i in range(0, len(raw), 2))
        self.assertEqual(decoded, script_text.string_text(self.reference, offset, length))
        self.assertEqual(decoded, "Chapter 1: The Lantern of Dawn")

    def test_an_unwritable_table_file_is_named(self):
        self.assert_failure(self.cli("table", "missing/demo.tbl"), "missing/demo.tbl")
        self.assertFalse(os.path.exists(self.path("missing")))
