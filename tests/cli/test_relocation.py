"""pointers, free, import --relocate and audit on the demo images, run as a
translator runs them, each checked against what this test works out on its
own from the image bytes."""

import csv
import io
import os
import re
import shutil
import struct
import subprocess
import unittest

from cli_case import (CliCase, FONT_SHEET_BASE, GLYPH_SHEET_BYTES, REFERENCE_FILE, WORKING_FILE, demo_folder,
                      demo_lines)

TABLE = "Kestovar.tbl"
BASE = 0x08000000
CAT, MRRROW = 0x94EB0, 0x94EBC
LONE_WORD = 0x8C344

CAT_PO = ('msgctxt "0094EB0"\nmsgid "Cat:"\nmsgstr "Gato:"\n\n'
          'msgctxt "0094EBC"\nmsgid "Mrrrow."\nmsgstr "Miau."\n')


def candidates(image, lines):
    """(at, names, kind) of every aligned word naming a line start, by the rules alone."""
    starts = {offset for offset, _, _, _ in lines}
    texts = [(offset, offset + 2 * length) for offset, _, _, length in lines if length > 0]
    hits = []
    for at in range(0, len(image) - 3, 4):
        if image[at + 3] != 0x08:
            continue
        names = struct.unpack_from("<I", image, at)[0] - BASE
        if names in starts:
            hits.append([at, names])
    found = []
    for i, (at, names) in enumerate(hits):
        first = i
        while first > 0 and hits[first - 1][0] == hits[first][0] - 4:
            first -= 1
        last = i
        while last + 1 < len(hits) and hits[last + 1][0] == hits[last][0] + 4:
            last += 1
        in_text = any(start < at + 4 and at < end for start, end in texts)
        in_sheet = FONT_SHEET_BASE <= at + 3 and at < FONT_SHEET_BASE + GLYPH_SHEET_BYTES
        kind = "rejected" if in_text or in_sheet else "table" if last - first + 1 >= 3 else "lone"
        found.append((at, names, kind))
    return found


class RelocationTest(CliCase):

    def setUp(self):
        super().setUp()
        shutil.copyfile(os.path.join(demo_folder(), TABLE), self.path(TABLE))

    def tool(self, *args):
        return self.cli("--table", TABLE, *args)

    def rows(self, result):
        return [line.split(None, 3) for line in result.stdout.splitlines()]

    def test_pointers_lists_every_candidate_with_its_kind(self):
        result = self.assert_success(self.tool("pointers"))
        rows = self.rows(result)
        expected = candidates(self.working_before, demo_lines())
        self.assertEqual([(int(at, 16), int(names, 16), kind) for at, names, kind, _ in rows], expected)
        self.assertTrue(all(len(at) == 7 and len(names) == 7 for at, names, _, _ in rows))
        kinds = {kind for _, _, kind in expected}
        self.assertEqual(kinds, {"table", "lone", "rejected"})
        self.assertIn("with one pointer", result.stderr)
        # --from/--to keep the candidates naming a line in the range.
        cat = self.rows(self.assert_success(self.tool("pointers", "--from", "94EB0", "--to", "94EB2")))
        self.assertEqual([(at, kind) for at, _, kind, _ in cat],
                         [("008C344", "lone"), ("0090020", "table"), ("0091000", "table")])

    def test_free_lists_the_free_space_and_needs_end_units(self):
        result = self.assert_success(self.tool("free"))
        rows = [line.split() for line in result.stdout.splitlines()]
        self.assertEqual(len(rows), 1)
        start, end, size = int(rows[0][0], 16), int(rows[0][1], 16), int(rows[0][2])
        self.assertEqual(end - start, size)
        self.assertGreaterEqual(size, 256 * 1024)
        self.assertTrue(all(b == 0xFF for b in self.working_before[start:end]))
        self.assertIn(f"{size} bytes in 1 run", result.stderr)
        given = self.assert_success(self.tool("free", "--free", "1000-1100"))
        self.assertEqual(given.stdout.splitlines()[0].split(), ["0001000", "0001100", "256"])
        for bad in ("1100-1000", "1000", "x-1100", "0-800001"):
            self.assert_usage_error(self.tool("free", "--free", bad), f"--free '{bad}'")
        self.assert_failure(self.cli("free"), "give --table FILE.tbl with a /HEX line")

    def test_relocate_moves_the_message_and_audit_explains_every_byte(self):
        self.write_text("cat.po", CAT_PO)
        self.assert_failure(self.tool("import", "cat.po"), "cat.po:3: 0094EB0: the translation is 1 code too long",
                            "--pointer 008C344", "--not-pointer 008C344")
        self.assert_failure(self.tool("import", "cat.po", "--relocate"), "the lone word at 008C344")
        self.assert_working_unchanged()
        dry = self.assert_success(self.tool("import", "cat.po", "--relocate", "--not-pointer", "8C344", "--dry-run"))
        self.assertIn("would move the message 0094EB0 to ", dry.stderr)
        self.assert_working_unchanged()
        moved = self.assert_success(self.tool("import", "cat.po", "--relocate", "--not-pointer", "8C344"))
        self.assertIn("2 pointers rewritten", moved.stderr)
        working = self.read_bytes(WORKING_FILE)
        new = struct.unpack_from("<I", working, 0x90020)[0] - BASE
        self.assertEqual(struct.unpack_from("<I", working, 0x91000)[0] - BASE, new)
        self.assertEqual(working[LONE_WORD:LONE_WORD + 4], self.working_before[LONE_WORD:LONE_WORD + 4])
        self.assertEqual(working[CAT:CAT + 60], self.working_before[CAT:CAT + 60], "the old message stays")
        self.assertEqual(new % 4, 0)

        lines = self.assert_success(self.tool("lines", "--working", "--from", "94EB0", "--to", "94ED0"))
        self.assertEqual(lines.stdout.splitlines()[:2], ["0094EB0  Gato:", "0094EBC  Miau."])
        diff = self.assert_success(self.tool("diff", "--from", "94EB0", "--to", "94ED0"))
        self.assertIn("+Gato:", diff.stdout)

        # Export then import of the relocated translation changes no byte.
        self.assert_success(self.tool("export", "all.po"))
        self.assertIn("#. message 0094EB0, moved to ", self.read_text("all.po"))
        subprocess.run(["msgfmt", "--check", "-o", os.devnull, self.path("all.po")], check=True)
        again = self.assert_success(self.tool("import", "all.po", "--relocate"))
        self.assertIn("changed 0 lines", again.stderr)
        self.assertEqual(self.read_bytes(WORKING_FILE), working)

        audit = self.assert_success(self.tool("audit"))
        self.assertIn(f"message      0094EB0 -> {new:07X}", audit.stdout)
        self.assertIn(f"pointer      0090020  08094EB0 -> {BASE + new:08X}", audit.stdout)
        self.assertNotIn("unexplained", audit.stdout)
        # The patch gives the working image back.
        self.assert_success(self.cli("patch", "create", "es.bps"))
        self.assert_success(self.cli("patch", "apply", "es.bps", REFERENCE_FILE, "test.gba"))
        self.assertEqual(self.read_bytes("test.gba"), working)

        # A byte poked by hand is unexplained: exit 1.
        poked = bytearray(working)
        poked[0x1234] ^= 0xFF
        self.write_bytes(WORKING_FILE, bytes(poked))
        result = self.tool("audit")
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertIn("unexplained  0001234  1 byte", result.stdout)

    def test_audit_compares_the_whole_files_and_only_the_script_explains_lines(self):
        tail = b"\xff" * (8 << 20)
        for name, reference, changes, rows in (
                ("two bytes past 8 MiB", self.reference + tail, {0x900000: 1, 0xF00000: 1},
                 ["unexplained  0900000  1 byte", "unexplained  0F00000  1 byte"]),
                ("a working image 16 bytes longer", self.reference, {len(self.reference) + 15: 0},
                 ["unexplained  0800000  16 bytes"])):
            with self.subTest(name):
                self.write_bytes(REFERENCE_FILE, reference)
                working = bytearray(reference)
                for at, flip in changes.items():
                    working.extend(b"\0" * (at + 1 - len(working)))
                    working[at] ^= flip
                self.write_bytes(WORKING_FILE, bytes(working))
                result = self.tool("audit")
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertEqual(result.stdout.splitlines(), rows)
                self.assertIn(f"audit: {sum(int(row.split()[2]) for row in rows)} bytes differ", result.stderr)
        # A byte far from the script is a line only when no project says where the script lies.
        self.write_bytes(REFERENCE_FILE, self.reference)
        working = bytearray(self.reference)
        working[0x40068A] ^= 0x01
        self.write_bytes(WORKING_FILE, bytes(working))
        self.assertEqual(self.assert_success(self.tool("audit")).stdout, "line         040068A  changed in place\n")
        self.write_text("kestovar.toml", 'script = ["0094460-009A17C"]\n')
        result = self.tool("audit")
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertEqual(result.stdout, "unexplained  040068A  1 byte\n")

    def test_relocate_needs_end_units_and_pointer_words(self):
        self.write_text("cat.po", CAT_PO)
        self.assert_failure(self.cli("import", "cat.po", "--relocate"), "import --relocate: messages need")
        self.assert_usage_error(self.tool("import", "cat.po", "--pointer", "8C346"), "a multiple of 4")
        self.assert_failure(self.tool("import", "cat.po", "--relocate", "--pointer", "724C80"),
                            "--pointer 0724C80: the word is rejected (inside the glyph sheet)")
        self.assert_working_unchanged()

    def test_every_file_gives_the_limit_where_the_message_cannot_move(self):
        # With the table's end units each line says whether its message can
        # move; PO, XLIFF and CSV give a hard limit exactly where it cannot.
        self.assert_success(self.tool("export", "t.po"))
        self.assert_success(self.tool("export", "t.xlf"))
        self.assert_success(self.tool("export", "t.csv"))
        po = self.read_text("t.po").split("\n\n")[1:]
        fixed_po = {}
        for entry in po:
            offset = int(re.search(r'^msgctxt "(\w+)"', entry, re.M).group(1), 16)
            note = re.findall(r"^#\. (.*)$", entry, re.M)[-1]
            limit = re.search(r"^#, max-length:(\d+)$", entry, re.M)
            fixed_po[offset] = (note.endswith("it cannot move"), limit and int(limit.group(1)))
        self.assertIn(True, [fixed for fixed, _ in fixed_po.values()])
        self.assertIn(False, [fixed for fixed, _ in fixed_po.values()])
        lengths = {offset: length for offset, _, _, length in demo_lines()}
        for offset, (fixed, limit) in fixed_po.items():
            self.assertEqual(limit, lengths[offset] if fixed else None, f"{offset:07X}")
        units = re.findall(r'<trans-unit id="(\w+)" resname="\w+" xml:space="preserve"(?: maxwidth="(\d+)")?',
                           self.read_text("t.xlf"))
        self.assertEqual({int(o, 16): int(w) if w else None for o, w in units},
                         {offset: limit for offset, (_, limit) in fixed_po.items()})
        rows = list(csv.DictReader(io.StringIO(self.read_text("t.csv").removeprefix("\ufeff"), newline="")))
        self.assertEqual({int(r["offset"], 16): (r["can_move"].startswith("no: "), int(r["limit"]) if r["limit"] else None)
                          for r in rows}, fixed_po)

    def set_working(self, changes):
        """Writes `changes` ({offset: bytes}) into the working image, which the test then counts as before."""
        image = bytearray(self.working_before)
        for at, data in changes.items():
            image[at:at + len(data)] = data
        self.write_bytes(WORKING_FILE, bytes(image))
        self.working_before = bytes(image)

    def test_a_word_led_over_another_message_is_no_move(self):
        # Sell's table word names a line of the message 944E2, which the word at 90004 still names.
        self.set_working({0x90028: struct.pack("<I", BASE + 0x944E2)})
        audit = self.tool("audit")
        self.assertEqual(audit.returncode, 1, audit.stderr)
        self.assertNotIn("message ", audit.stdout)
        self.assertIn("unexplained  0090028", audit.stdout)
        self.write_text("sell.po", 'msgctxt "009505E"\nmsgid "Sell"\nmsgstr "Vender"\n')
        for extra in ([], ["--relocate"]):
            with self.subTest(extra=extra):
                self.assert_failure(self.tool("import", "sell.po", *extra),
                                    "the word at 0090028 leads the message 009505E to 00944E2, over the line 00944E2 "
                                    "of the message 00944E2", "was not changed")
                self.assert_working_unchanged()

    def test_the_glyph_sheet_and_the_header_are_never_free(self):
        # Glyphs E0 to E2 blank in colour 15: runs of 0xFF in the sheet; and 0xFF over the header's logo.
        top = FONT_SHEET_BASE + 7 * 2048
        self.set_working({top: b"\xff" * 96, top + 1024: b"\xff" * 96, 0x04: b"\xff" * 0x9C})
        rows = [line.split() for line in self.assert_success(self.tool("free")).stdout.splitlines()]
        self.assertEqual(len(rows), 1)
        self.assertGreater(int(rows[0][0], 16), FONT_SHEET_BASE + GLYPH_SHEET_BYTES)
        self.write_text("cat.po", CAT_PO)
        self.assert_success(self.tool("import", "cat.po", "--relocate", "--not-pointer", "8C344"))
        new = struct.unpack_from("<I", self.read_bytes(WORKING_FILE), 0x90020)[0] - BASE
        self.assertEqual(new, int(rows[0][0], 16) + 2, "the lowest multiple of 4 of the free run")

    def test_a_given_range_holding_script_or_data_is_refused(self):
        self.write_text("cat.po", CAT_PO)
        cases = [("0-100", "the cartridge header (0000000-00000C0)"),
                 ("90000-90100", "the pointer candidate at 0090000"),
                 ("94EB0-94EC0", "the line 0094EB0 of the message 0094EB0"),
                 ("720000-730000", "the glyph sheet (07210C0-07250C0)")]
        for given, holds in cases:
            with self.subTest(given=given):
                expected = f"the range holds {holds}, which is never free space"
                self.assert_failure(self.tool("free", "--free", given), expected)
                self.assert_failure(self.tool("import", "cat.po", "--relocate", "--not-pointer", "8C344",
                                              "--free", given), expected, "was not changed")
                self.assert_working_unchanged()

    def test_a_decision_binds_a_table_word_and_cannot_go_both_ways(self):
        self.write_text("cat.po", CAT_PO)
        self.assert_usage_error(self.tool("import", "cat.po", "--relocate", "--pointer", "8C344", "--not-pointer",
                                          "8C344"), "--pointer 008C344 and --not-pointer 008C344")
        self.assert_working_unchanged()
        moved = self.assert_success(self.tool("import", "cat.po", "--relocate", "--not-pointer", "8C344",
                                              "--not-pointer", "91000"))
        self.assertIn("1 pointer rewritten", moved.stderr)
        working = self.read_bytes(WORKING_FILE)
        self.assertEqual(working[0x91000:0x91004], self.working_before[0x91000:0x91004])
        self.assertNotEqual(working[0x90020:0x90024], self.working_before[0x90020:0x90024])


if __name__ == "__main__":
    unittest.main()
