"""Files made as a hostile or unlucky user would make them: table files with
other line ends, control characters and huge texts, translations no line
could hold, UTF-16 files, a PNG whose data goes on for gigabytes, metadata
and file names that would drive a terminal, and ranges given to commands that
have no use for one. Each is refused (or read as it says) with its message,
and nothing is written."""

import os
import re
import struct
import zlib

from cli_case import WORKING_FILE, CliCase, demo_lines, line_units, script_text, units_text
from test_table_file import TableFileCase, spanish_table, table_file
from test_translation import TranslationCase
from translation_files import set_msgstr

# What an inert message may hold: no C0 control but the line end, no DEL, no C1.
CONTROL = re.compile("[\x00-\x09\x0b-\x1f\x7f-\x9f]")


class TableFileRulesTest(TableFileCase):

    def test_cr_alone_ends_a_line_as_lf_and_crlf_do(self):
        outputs = []
        for line_end in ("\n", "\r\n", "\r"):
            with self.subTest(line_end=repr(line_end)):
                self.write_text("ends.tbl", table_file(self.table, line_end))
                result = self.assert_success(self.cli("--table", "ends.tbl", "lines", "--working"))
                self.assertEqual(result.stderr.splitlines(),
                                 ["ends.tbl:2: warning: a newline marker (*HEX) is not read: this tool writes "
                                  "control units as <XXXX>; line left out"])
                outputs.append(result.stdout)
        self.assertEqual(outputs[0], outputs[1])
        self.assertEqual(outputs[0], outputs[2])
        offset, _, _, length = demo_lines()[3]
        self.assertIn(f"{offset:07X}", outputs[2])

    def test_a_control_character_in_a_text_is_an_error_naming_line_and_character(self):
        bad = {0x19: "A\tb", 0x1C: "\x7f", 0x1D: "E\u009b"}
        table = dict(self.table)
        table.update(bad)
        self.write_text("ctrl.tbl", table_file(table, "\n"))
        self.export("script.po")
        result = self.assert_failure(self.cli("--table", "ctrl.tbl", "import", "script.po"))
        self.assertIsNone(CONTROL.search(result.stderr), repr(result.stderr))
        problems = [line for line in result.stderr.splitlines() if "warning" not in line]
        # The file's line 1 is the comment, line 2 the *FF00 marker, then code 0 on.
        expected = [(0x19, "character 2 is U+0009 (TAB)"), (0x1C, "character 1 is U+007F (DEL)"),
                    (0x1D, "character 2 is U+009B (a C1 control)")]
        self.assertEqual(len(problems), len(expected), result.stderr)
        for problem, (code, named) in zip(problems, expected):
            self.assertTrue(problem.startswith(f"ctrl.tbl:{code + 3}: the text's {named}, a control character"),
                            problem)
        self.assert_working_unchanged()

    def test_a_table_holding_c0_controls_is_no_text_file_and_is_not_quoted(self):
        self.export("script.po")
        environ = "HOME=/home/x\0SECRET=hunter2\0"
        for name, text, line, byte in (
                ("nul.tbl", table_file({**self.table, 0x1A: "B\x00"}, "\n"), 0x1A + 3, "0x00"),
                ("esc.tbl", table_file({**self.table, 0x19: "A\x1b[2J"}, "\n"), 0x19 + 3, "0x1B"),
                ("environ", environ, 1, "0x00")):
            with self.subTest(table=name):
                self.write_text(name, text)
                result = self.assert_failure(self.cli("--table", name, "import", "script.po"))
                self.assertEqual(result.stderr.splitlines(),
                                 [f"{name}:{line}: byte {byte}, a control character: this is not a text file "
                                  "(a table file is UTF-8 text, HEX=TEXT lines)"])
                self.assert_working_unchanged()

    def test_a_text_past_64_characters_is_an_error_and_report_stays_small(self):
        table = dict(self.table)
        table[0x19] = "a" * 64
        self.write_text("long64.tbl", table_file(table, "\n"))
        self.assert_success(self.cli("--table", "long64.tbl", "lines", "--working", "-o", "lines.txt"))
        for name, text in (("long65.tbl", "a" * 65), ("long20k.tbl", "x" * 20000)):
            with self.subTest(table=name):
                table[0x19] = text
                self.write_text(name, table_file(table, "\n"))
                result = self.assert_failure(self.cli("--table", name, "report", "report.html"),
                                             f"{name}:28: the text ",
                                             f"is {len(text)} characters; a code's text is at most 64")
                self.assertLess(len(result.stderr), 1000, "the text is shown cut")
                self.assertFalse(os.path.exists(self.path("report.html")))
        # At the cap, a report of every line through the table stays a few MiB.
        table = {code: chr(ord("a") + code % 26) + chr(ord("a") + code // 26) * 63 for code in range(93)}
        table[0] = " "
        self.write_text("all64.tbl", table_file(table, "\n"))
        self.assert_success(self.cli("--table", "all64.tbl", "report", "report.html", "--all"))
        self.assertLess(os.path.getsize(self.path("report.html")), 64 << 20)

    def test_padding_without_a_space_in_the_table_is_an_error_naming_it(self):
        table = dict(self.table)
        table[0] = "_"
        self.write_text("nospace.tbl", table_file(table, "\n"))
        self.assert_success(self.cli("--table", "nospace.tbl", "export", "script.po"))
        offset, _, _, length = self.untranslated[0]
        po = set_msgstr(self.read_text("script.po"), offset, "Hola")
        self.write_text("es.po", po)
        line = po[:po.index(f'msgctxt "{offset:07X}"')].count("\n") + 3
        result = self.assert_failure(self.cli("--table", "nospace.tbl", "import", "es.po"))
        self.assertIn(f"es.po:{line}: {offset:07X}: the translation is 4 codes and the line holds {length}, but "
                      "nospace.tbl has no entry whose text is one space to pad it with", result.stderr)
        self.assert_working_unchanged()
        # A translation that fills the line needs no padding.
        self.write_text("es.po", set_msgstr(po, offset, "Hola" + "_" * (length - 4)))
        self.assert_success(self.cli("--table", "nospace.tbl", "import", "es.po"))
        self.assertEqual(line_units(self.read_bytes(WORKING_FILE), offset, length)[4:], [0] * (length - 4))


class BoundedWorkTest(TranslationCase):

    def test_a_translation_no_line_could_hold_is_refused_unencoded(self):
        self.export("script.po")
        offset, _, _, length = self.untranslated[0]
        # Against a table of long entries, 8 MiB of letters in one msgstr.
        table = {code: chr(ord("a") + code % 26) + chr(ord("a") + code // 26) * 63 for code in range(93)}
        table[0] = " "
        self.write_text("long.tbl", table_file(table, "\n"))
        for args in ([], ["--table", "long.tbl"]):
            with self.subTest(table=bool(args)):
                most = length * (64 if args else 6) * 3
                self.write_text("big.po", set_msgstr(self.read_text("script.po"), offset, "a" * (8 << 20)))
                result = self.assert_failure(self.cli(*args, "import", "big.po", "--dry-run"))
                self.assertIn(f"{offset:07X}: the translation is too long in any encoding ({8 << 20} bytes; the line "
                              f"holds {length} codes, at most {most} bytes)", result.stderr)
                self.assert_working_unchanged()

    def test_utf16_po_and_csv_files_are_refused_as_utf16(self):
        for name in ("script.po", "script.csv"):
            text = self.export(name)
            for encoding, order in (("utf-16", "little"), ("utf-16-le", "little"), ("utf-16-be", "big")):
                with self.subTest(file=name, encoding=encoding):
                    self.write_bytes("u16-" + name, text.encode(encoding))
                    result = self.assert_failure(self.cli("import", "u16-" + name))
                    self.assertEqual(result.stderr.splitlines(),
                                     [f"u16-{name}: the file is UTF-16 ({order}-endian); save it as UTF-8",
                                      f"kestovar-cli: import: 1 error; {WORKING_FILE} was not changed"])
                    self.assert_working_unchanged()


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def with_junk_after_pixels(png, junk_bytes):
    """`png` with its image data followed, in the same zlib stream, by
    `junk_bytes` zeros: each MiB deflated once, the block repeated, so a file
    of about a MiB carries a GiB without this test compressing it."""
    at, chunks, data = 8, [], b""
    while at < len(png):
        size = struct.unpack(">I", png[at:at + 4])[0]
        kind = png[at + 4:at + 8]
        if kind == b"IDAT":
            data += png[at + 8:at + 8 + size]
        else:
            chunks.append((kind, png[at + 8:at + 8 + size]))
        at += 12 + size
    pixels = zlib.decompress(data)
    head = zlib.compressobj(9, zlib.DEFLATED, -15)
    stream = head.compress(pixels) + head.flush(zlib.Z_FULL_FLUSH)
    mib = 1 << 20
    block = zlib.compressobj(9, zlib.DEFLATED, -15)
    block = block.compress(bytes(mib)) + block.flush(zlib.Z_FULL_FLUSH)
    stream += block * (junk_bytes // mib) + b"\x03\x00"  # a last, empty fixed block
    # Adler-32 over zeros: A stays, B grows by A a byte.
    adler = zlib.adler32(pixels)
    a, b = adler & 0xFFFF, adler >> 16
    b = (b + junk_bytes % 65521 * a) % 65521
    idat = b"\x78\xda" + stream + struct.pack(">I", b << 16 | a)
    out = png[:8]
    for kind, chunk in chunks:
        if kind == b"IEND":
            out += png_chunk(b"IDAT", idat)
        out += png_chunk(kind, chunk)
    return out


class PngDataTest(CliCase):

    def test_a_png_whose_data_goes_on_past_its_pixels_is_refused(self):
        self.assert_success(self.cli("font", "export", "sheet.png"))
        sheet = self.read_bytes("sheet.png")
        # The same sheet re-packed with no junk imports without a change.
        self.write_bytes("repacked.png", with_junk_after_pixels(sheet, 0))
        result = self.assert_success(self.cli("font", "import", "repacked.png"))
        self.assertIn("changed 0 glyphs", result.stderr)
        junk = with_junk_after_pixels(sheet, 1 << 30)
        self.assertLess(len(junk), 2 << 20)
        self.write_bytes("junk.png", junk)
        self.assert_failure(self.cli("font", "import", "junk.png"),
                            "junk.png: damaged PNG file: its image data goes on past the 256 x 128 pixels of its "
                            "header (more than 16512 bytes)", f"{WORKING_FILE} was not changed")
        self.assert_working_unchanged()


class InertTextTest(CliCase):

    def test_patch_info_writes_the_metadata_escaped_on_its_own_line(self):
        metadata = "Fran\u00e7ais 0.3\r\nsource:   1 bytes, CRC32 00000000\x1b[2J\x07\u009b31m"
        self.assert_success(self.cli("patch", "create", "fr.bps", "--metadata", metadata))
        result = self.assert_success(self.cli("patch", "info", "fr.bps"))
        self.assertIsNone(CONTROL.search(result.stdout), repr(result.stdout))
        lines = result.stdout.splitlines()
        self.assertEqual([line.split(":")[0] for line in lines], ["format", "source", "target", "patch", "metadata"])
        self.assertEqual(lines[4], "metadata: Fran\u00e7ais 0.3\\r\\nsource:   1 bytes, CRC32 00000000"
                                   "\\x1b[2J\\x07\\u009b31m")

    def test_file_names_and_contents_in_messages_are_escaped(self):
        name = "evil\x1b]0;owned\x07\rname.po"
        result = self.assert_failure(self.cli("import", name))
        self.assertIsNone(CONTROL.search(result.stderr), repr(result.stderr))
        self.assertTrue(result.stderr.startswith("evil\\x1b]0;owned\\x07\\rname.po: "), result.stderr)
        self.write_bytes("bad.tbl", b"0000= \n\x7f\xc2\x9b31m\n")
        result = self.assert_failure(self.cli("--table", "bad.tbl", "lines", "--working"))
        self.assertEqual(result.stderr, "bad.tbl:2: no '=': an entry is HEX=TEXT, such as 5000=a\n")
        self.write_bytes("bad.tbl", b"0000= \n\x7f\xc2\x9b31m=a\n")
        result = self.assert_failure(self.cli("--table", "bad.tbl", "lines", "--working"))
        self.assertIsNone(CONTROL.search(result.stderr), repr(result.stderr))
        self.assertIn("bad.tbl:2: '\\x7f\\u009b31m' is not four hex digits", result.stderr)
        # A C0 control makes the file no text file, and none of it is quoted.
        self.write_bytes("bad.tbl", b"0000= \n\x1b[31m=a\n")
        result = self.assert_failure(self.cli("--table", "bad.tbl", "lines", "--working"))
        self.assertTrue(result.stderr.startswith("bad.tbl:2: byte 0x1B, a control character: this is not a text file"),
                        result.stderr)


class RangeTest(CliCase):

    def test_a_range_before_a_command_that_takes_none_is_a_usage_error(self):
        for args in (["table", "out.tbl"], ["font", "export", "out.png"], ["font", "import", "out.png"],
                     ["patch", "create", "out.bps"], ["patch", "create", "out.ips"],
                     ["patch", "info", "out.bps"], ["patch", "apply", "a.bps", "b", "out.gba"]):
            for option in ("--from", "--to"):
                with self.subTest(args=args, option=option):
                    result = self.assert_usage_error(self.cli(option, "94460", *args),
                                                     f"{option} 94460: {args[0]} takes no range of lines")
                    self.assertFalse(os.path.exists(self.path(args[-1])))
        self.assert_working_unchanged()

    def test_find_shows_only_hits_in_the_range(self):
        everything = self.assert_success(self.cli("find", "the", "--in", "reference")).stdout.splitlines()
        offsets = [int(line.split()[0], 16) for line in everything]
        self.assertGreater(len(offsets), 4)
        low, high = offsets[1], offsets[-2]
        inside = [line for line, offset in zip(everything, offsets) if low <= offset < high]
        for args in ([f"--from={low:X}", f"--to={high:X}", "find", "the", "--in", "reference"],
                     ["find", "the", "--in", "reference", "--from", f"{low:X}", "--to", f"{high:X}"]):
            with self.subTest(args=args):
                self.assertEqual(self.assert_success(self.cli(*args)).stdout.splitlines(), inside)
        lines = self.assert_success(self.cli("find", "--lines", "the", "--in", "reference")).stdout.splitlines()
        ranged = self.assert_success(self.cli("--from", f"{low:X}", "--to", f"{high:X}", "find", "--lines", "the",
                                              "--in", "reference")).stdout.splitlines()
        self.assertEqual(ranged, [line for line in lines if low <= int(line.split()[0], 16) < high])
        self.assertTrue(0 < len(ranged) < len(lines))
        self.assert_failure(self.cli("--from", "0", "--to", "2", "find", "the"),
                            "find: Search String was not found in the range")
        self.assert_usage_error(self.cli("find", "the", "--from", "9A000", "--to", "94460"), "lies after --to")
