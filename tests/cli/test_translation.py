"""export and import of PO and CSV files, checked with the gettext tools and
Python's csv module: round trips, the changes a translator makes, and every
error rule leaving the working file byte-identical."""

import csv
import io
import os
import re
import subprocess

from cli_case import (FONT_SHEET_BASE, REFERENCE_FILE, WORKING_FILE, CliCase, demo_lines, line_units, to_translate,
                      units_text)
from translation_files import (entry_lines, imported, mark_fuzzy, msgstr_line, set_msgctxt, set_msgid, set_msgstr,
                               without_padding)

SUMMARY = re.compile(r"import: (changed|would change) (\d+) lines?, (\d+) stayed, (\d+) skipped \(fuzzy\)")


class TranslationCase(CliCase):

    def setUp(self):
        super().setUp()
        self.lines = to_translate(self.reference, demo_lines())
        self.changed_lines = [line for line in self.lines if self.text(self.reference, line) !=
                              self.text(self.working_before, line)]
        # Lines the demo working image leaves untranslated, long enough to edit.
        self.untranslated = [line for line in self.lines if line not in self.changed_lines and line[3] >= 12]

    def text(self, image, line):
        offset, _, _, length = line
        return units_text(line_units(image, offset, length))

    def export(self, name, *args):
        self.assert_success(self.cli("export", name, *args))
        return self.read_text(name)

    def summary(self, result):
        match = SUMMARY.search(result.stderr)
        self.assertIsNotNone(match, result.stderr)
        return int(match.group(2)), int(match.group(3)), int(match.group(4))

    def msgfmt_statistics(self, name):
        result = subprocess.run(["msgfmt", "--check", "--statistics", "-o", os.devnull, self.path(name)],
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        match = re.search(r"(\d+) translated messages?(?:, (\d+) untranslated)?", result.stderr)
        self.assertIsNotNone(match, result.stderr)
        return int(match.group(1)), int(match.group(2) or 0)

    def edits(self):
        """Three translations of untranslated lines: as long as the line,
        shorter (padded), and with a unit token; and the image they give."""
        (o1, _, _, n1), (o2, _, _, n2), (o3, _, _, n3) = self.untranslated[:3]
        edits = [(o1, n1, ("Traduit " * 20)[:n1]), (o2, n2, "Court"), (o3, n3, "<F00D>é<0100>!")]
        expected = self.working_before
        for offset, length, text in edits:
            expected = imported(expected, offset, length, text)
        return edits, expected


class ExportTest(TranslationCase):

    def test_po_passes_msgfmt_and_counts_exactly_the_changed_lines(self):
        po = self.export("script.po")
        self.assertIn('"Content-Type: text/plain; charset=UTF-8\\n"', po)
        self.assertEqual(po.count("\nmsgctxt "), len(self.lines))
        self.assertEqual(self.msgfmt_statistics("script.po"),
                         (len(self.changed_lines), len(self.lines) - len(self.changed_lines)))
        first = self.lines[0]
        # The place twice, as msgctxt and as a reference; without end units
        # no message can move, so the length is a hard limit.
        self.assertIn(f'#. page 0, line 0, at most {first[3]} characters\n#: script:0x{first[0]:07X}\n'
                      f'#, max-length:{first[3]}\nmsgctxt "{first[0]:07X}"\n'
                      f'msgid "{self.text(self.reference, first)}"\n', po)
        self.assertEqual(po.count("\n#, max-length:"), len(self.lines))

    def test_csv_rows_as_pythons_csv_reads_them(self):
        data = self.export("script.csv").encode("utf-8")
        self.assertTrue(data.startswith(b"\xef\xbb\xbf"))
        self.assertNotIn(b"\n", data.replace(b"\r\n", b""))
        rows = list(csv.reader(io.StringIO(data.decode("utf-8-sig"), newline="")))
        self.assertEqual(rows[0], ["offset", "page", "line", "max_length", "limit", "can_move", "reference", "working",
                                   "working_at_export"])
        # A text a spreadsheet would change starts with an invisible word joiner
        # (test_spreadsheet checks which, through a real spreadsheet).
        rows = [[cell.removeprefix("\u2060") for cell in row] for row in rows]
        expected = []
        for o, p, l, n in self.lines:
            working = (without_padding(self.text(self.working_before, (o, p, l, n)), self.text(self.reference, (o, p, l, n)))
                       if (o, p, l, n) in self.changed_lines else "")
            # Without end units no message can move: the length is the limit.
            expected.append([f"0x{o:07X}", str(p), str(l), str(n), str(n), "no",
                             self.text(self.reference, (o, p, l, n)), working, working])
        self.assertEqual(len(rows), len(expected) + 1)
        for row, want in zip(rows[1:], expected):
            self.assertEqual(row, want)

    def test_pofilter_finds_end_whitespace_only_where_the_working_text_has_fewer_spaces(self):
        # Three lines of the reference image made to end in three spaces,
        # translated into texts ending in more, as many and fewer spaces; and
        # a line ending in none, translated and padded by the import.
        (a, _, _, na), (b, _, _, nb), (c, _, _, nc), (d, _, _, nd) = self.untranslated[:4]
        reference, working = self.reference, self.working_before
        for offset, length, text in ((a, na, "Hola"), (b, nb, "Hola " + "y" * (nb - 6)),
                                     (c, nc, "Hola" + "y" * (nc - 7))):
            reference = imported(reference, offset, length, self.text(reference, (offset, 0, 0, length))[:-3])
            working = imported(working, offset, length, text)
        working = imported(working, d, nd, "Hola")
        self.write_bytes(REFERENCE_FILE, reference)
        self.write_bytes(WORKING_FILE, working)
        self.export("script.po")
        out = self.path("findings.po")
        subprocess.run(["pofilter", "--progress=none", "-t", "endwhitespace", self.path("script.po"), out],
                       check=True, capture_output=True)
        with open(out, encoding="utf-8") as file:
            findings = re.findall(r'msgctxt "(\w+)"\nmsgid ".*"\nmsgstr "(.+)"', file.read())
        self.assertEqual([int(offset, 16) for offset, _ in findings], [b])
        self.assertEqual(findings[0][1], "Hola " + "y" * (nb - 6) + " ")

    def test_format_from_the_option_or_the_extension(self):
        self.assert_usage_error(self.cli("export", "script.txt"), "--format po, csv or xliff")
        self.assert_usage_error(self.cli("export", "script.po", "--format", "docx"), "--format takes po, csv or xliff")
        self.assert_success(self.cli("export", "script.txt", "--format", "csv"))
        self.assertTrue(self.read_bytes("script.txt").startswith(b"\xef\xbb\xbfoffset,"))
        self.assert_success(self.cli("export", "SCRIPT.PO"))
        self.assertTrue(self.read_text("SCRIPT.PO").startswith('msgid ""'))

    def test_lines_with_nothing_to_translate_only_with_all(self):
        with_characters = [line for line in demo_lines() if line[3]]
        left_out = [line for line in with_characters if line not in self.lines]
        sheet = [o for o, *_ in left_out if o >= FONT_SHEET_BASE]
        spaces = [o for o, _, _, n in left_out if o < FONT_SHEET_BASE and not any(self.reference[o:o + 2 * n])]
        self.assertTrue(spaces and sheet, "the demo script has both kinds")
        self.assertEqual(len(spaces) + len(sheet), len(left_out))
        keys = re.findall(r'msgctxt "(\w+)"', self.export("script.po"))
        self.assertEqual(keys, [f"{o:07X}" for o, *_ in self.lines])
        keys = re.findall(r'msgctxt "(\w+)"', self.export("all.po", "--all"))
        self.assertEqual(keys, [f"{o:07X}" for o, *_ in with_characters])
        # A file made with every line, as older versions wrote it, still imports.
        result = self.assert_success(self.cli("import", "all.po"))
        self.assertEqual(self.summary(result), (0, len(with_characters), 0))
        self.assert_working_unchanged()

    def test_from_and_to_limit_the_entries(self):
        start, end = self.lines[5][0], self.lines[9][0]
        po = self.export("part.po", "--from", f"{start:x}", "--to", f"{end:x}")
        self.assertEqual(re.findall(r'msgctxt "(\w+)"', po), [f"{o:07X}" for o, *_ in self.lines[5:9]])


class RoundTripTest(TranslationCase):

    def test_export_then_import_changes_nothing(self):
        for name in ("script.po", "script.csv"):
            with self.subTest(name=name):
                self.export(name)
                result = self.assert_success(self.cli("import", name))
                self.assertEqual(self.summary(result), (0, len(self.lines), 0))
                self.assert_working_unchanged()

    def test_tokens_of_units_that_are_no_characters_round_trip(self):
        offset, _, _, length = self.untranslated[0]
        working = bytearray(self.working_before)
        working[offset:offset + 4] = bytes([0x34, 0x12, 0x5D, 0x00])
        working[offset + 2 * length - 2:offset + 2 * length] = bytes([0xFF, 0xFF])
        self.write_bytes(WORKING_FILE, bytes(working))
        self.working_before = bytes(working)
        po = self.export("script.po")
        self.assertRegex(po, rf'msgctxt "{offset:07X}"\nmsgid ".*"\nmsgstr "<1234><005D>.*<FFFF>"')
        self.assertEqual(self.summary(self.assert_success(self.cli("import", "script.po")))[0], 0)
        self.assert_working_unchanged()

    def test_changed_translations_change_exactly_their_units(self):
        edits, expected = self.edits()
        po = self.export("script.po")
        for offset, _, text in edits:
            po = set_msgstr(po, offset, text)
        self.write_text("edited.po", po)
        result = self.assert_success(self.cli("import", "edited.po"))
        self.assertEqual(self.summary(result), (3, len(self.lines) - 3, 0))
        self.assertEqual(self.read_bytes(WORKING_FILE), expected)
        # Exported again, the new translations count as translated.
        self.export("again.po")
        self.assertEqual(self.msgfmt_statistics("again.po")[0], len(self.changed_lines) + 3)

    def test_po_rewritten_by_msgcat_and_msgmerge_imports_the_same(self):
        edits, expected = self.edits()
        po = self.export("script.po")
        for offset, _, text in edits:
            po = set_msgstr(po, offset, text)
        self.write_text("edited.po", po)
        self.assert_success(self.cli("--working", "Kestovar.gba", "export", "template.pot"))
        subprocess.run(["msgcat", "--width=20", "-o", self.path("wrapped.po"), self.path("edited.po")], check=True)
        subprocess.run(["msgmerge", "--quiet", "-o", self.path("merged.po"), self.path("edited.po"),
                        self.path("template.pot")], check=True)
        subprocess.run(["msgcat", "--sort-output", "-o", self.path("sorted.po"), self.path("edited.po")], check=True)
        self.assertIn('msgid ""\n"Chapter 1: The "\n"Lantern of Dawn"\n', self.read_text("wrapped.po"), "msgcat wrapped")
        for name in ("wrapped.po", "merged.po", "sorted.po"):
            with self.subTest(name=name):
                self.write_bytes(WORKING_FILE, self.working_before)
                self.assertEqual(self.summary(self.assert_success(self.cli("import", name)))[0], 3)
                self.assertEqual(self.read_bytes(WORKING_FILE), expected)

    def test_csv_written_by_pythons_csv_imports(self):
        edits, expected = self.edits()
        data = self.export("script.csv")
        rows = list(csv.reader(io.StringIO(data.lstrip("\ufeff"), newline="")))
        reference, working = rows[0].index("reference"), rows[0].index("working")
        by_offset = {offset: text for offset, _, text in edits}
        for row in rows[1:]:
            if int(row[0], 16) in by_offset:
                row[working] = by_offset[int(row[0], 16)]
        variants = [("quoted, BOM, CRLF", "\ufeff", dict(quoting=csv.QUOTE_ALL, lineterminator="\r\n")),
                    ("minimal, no BOM, LF", "", dict(lineterminator="\n")),
                    ("only three columns", "", dict(lineterminator="\n"))]
        for name, bom, options in variants:
            with self.subTest(variant=name):
                out = io.StringIO()
                writer = csv.writer(out, **options)
                for row in rows:
                    writer.writerow([row[0], row[reference], row[working]] if name == "only three columns" else row)
                self.write_text("edited.csv", bom + out.getvalue())
                self.write_bytes(WORKING_FILE, self.working_before)
                self.assertEqual(self.summary(self.assert_success(self.cli("import", "edited.csv")))[0], 3)
                self.assertEqual(self.read_bytes(WORKING_FILE), expected)

    def test_dry_run_checks_and_writes_nothing(self):
        edits, _ = self.edits()
        po = self.export("script.po")
        for offset, _, text in edits:
            po = set_msgstr(po, offset, text)
        self.write_text("edited.po", po)
        stamp = os.stat(self.path(WORKING_FILE)).st_mtime_ns
        result = self.assert_success(self.cli("import", "edited.po", "--dry-run"))
        self.assertIn("would change 3 lines", result.stderr)
        self.assert_working_unchanged()
        self.assertEqual(os.stat(self.path(WORKING_FILE)).st_mtime_ns, stamp)
        self.assertEqual(sorted(os.listdir(self.folder)), ["Kestovar.gba", "Kestovar_Hack.gba", "edited.po",
                                                           "script.po"])

    def test_fuzzy_is_skipped_obsolete_ignored_empty_leaves_the_line(self):
        edits, _ = self.edits()
        po = self.export("script.po")
        (o1, n1, t1), (o2, n2, t2), _ = edits
        po = mark_fuzzy(set_msgstr(po, o1, t1), o1)
        po = set_msgstr(po, o2, t2)
        translated = self.changed_lines[0]
        po = set_msgstr(po, translated[0], "")
        po += f'\n#~ msgctxt "{o1:07X}"\n#~ msgid "not a line at all"\n#~ msgstr "Kkkk far too long {"x" * 999}"\n'
        self.write_text("edited.po", po)
        result = self.assert_success(self.cli("import", "edited.po"))
        self.assertEqual(self.summary(result), (1, len(self.lines) - 2, 1))
        self.assertEqual(self.read_bytes(WORKING_FILE), imported(self.working_before, o2, n2, t2))
        # The skipped entry is named, once, at its msgstr line.
        named = re.findall(r"^edited\.po:(\d+): skipped: fuzzy$", result.stderr, re.MULTILINE)
        self.assertEqual([int(line) for line in named], [msgstr_line(po, o1)], result.stderr)

    def test_a_range_imports_its_entries_and_leaves_the_others_alone(self):
        edits, _ = self.edits()
        po = self.export("script.po")
        for offset, _, text in edits:
            po = set_msgstr(po, offset, text)
        # Before the range, even a translation that could not be imported is left alone.
        first = self.lines[0]
        po = set_msgstr(po, first[0], "K" * (first[3] + 5))
        self.write_text("edited.po", po)
        (o1, _, _), (o2, n2, t2), (o3, n3, t3) = edits
        result = self.assert_success(self.cli("import", "edited.po", "--from", f"{o2:x}"))
        before = sum(1 for o, *_ in self.lines if o < o2)
        self.assertEqual(self.summary(result), (2, len(self.lines) - before - 2, 0))
        self.assertIn(f", {before} outside the range, left alone", result.stderr)
        self.assertEqual(self.read_bytes(WORKING_FILE),
                         imported(imported(self.working_before, o2, n2, t2), o3, n3, t3))
        # --to too, before the command as well as after it.
        self.write_bytes(WORKING_FILE, self.working_before)
        result = self.assert_success(self.cli("--to", f"{o3:x}", "import", "edited.po", "--from", f"{o2:x}"))
        self.assertEqual(self.summary(result)[0], 1)
        self.assertEqual(self.read_bytes(WORKING_FILE), imported(self.working_before, o2, n2, t2))

    def test_an_offset_that_is_no_line_is_an_error_outside_the_range_too(self):
        po = self.export("script.po")
        first = self.lines[0]
        self.write_text("broken.po", set_msgctxt(po, first[0], first[0] + 2))
        result = self.assert_failure(self.cli("import", "broken.po", "--from", f"{self.lines[5][0]:x}"),
                                     f"{first[0] + 2:07X} is not the offset of a line of the reference image")
        self.assertIn("1 error;", result.stderr)
        self.assert_working_unchanged()

    def test_bytes_beyond_8_mib_are_kept(self):
        tail = bytes(range(256)) * 64
        self.write_bytes(WORKING_FILE, self.working_before + tail)
        edits, expected = self.edits()
        po = self.export("script.po")
        for offset, _, text in edits:
            po = set_msgstr(po, offset, text)
        self.write_text("edited.po", po)
        self.assert_success(self.cli("import", "edited.po"))
        self.assertEqual(self.read_bytes(WORKING_FILE), expected + tail)


class ImportErrorTest(TranslationCase):
    """Each rule broken on its own: exit 1, FILE:LINE: message, the working
    file byte-identical."""

    def broken(self, change):
        po = self.export("script.po")
        self.write_bytes("broken.po", change(po) if isinstance(change(po), bytes) else change(po).encode("utf-8"))

    def assert_refused(self, name, *fragments, count=1):
        result = self.assert_failure(self.cli("import", name), *fragments)
        self.assert_working_unchanged()
        self.assertFalse(os.path.exists(self.path(WORKING_FILE + ".saving")))
        problems = [line for line in result.stderr.splitlines() if line.startswith(name + ":")]
        self.assertEqual(len(problems), count, result.stderr)
        self.assertIn(f"{count} error" + ("s" if count > 1 else ""), result.stderr)
        return problems

    def test_letters_without_a_table_entry_are_summed_up_after_their_lines(self):
        po = self.export("script.po")
        self.write_text("few.po", set_msgstr(set_msgstr(po, self.untranslated[0][0], "Ж"), self.untranslated[1][0], "Да"))
        for offset, *_ in self.untranslated[:6]:
            po = set_msgstr(po, offset, "Да")
        po = set_msgstr(po, self.untranslated[6][0], "Ж")
        self.write_text("many.po", po)
        problems = self.assert_refused("many.po", count=13)
        self.assertTrue(all("has no table entry" in problem for problem in problems))
        self.assertEqual(self.assert_failure(self.cli("import", "many.po")).stderr.splitlines()[-4:], [
            "kestovar-cli: import: 3 letters without a table entry, with the number of lines holding each:",
            "kestovar-cli: import: Д U+0414 in 6 lines",
            "kestovar-cli: import: а U+0430 in 6 lines",
            "kestovar-cli: import: Ж U+0416 in 1 line",
        ])
        # A few are listed line by line only.
        few = self.assert_failure(self.cli("import", "few.po")).stderr
        self.assertNotIn("without a table entry", few)

    def test_each_rule(self):
        line = self.untranslated[0]
        offset, _, _, length = line
        reference = self.text(self.reference, line)
        cases = [
            ("not a line", lambda po: set_msgctxt(po, offset, offset + 2), "is not the offset of a line"),
            ("reference of other images", lambda po: set_msgid(po, offset, reference + "x"), "is not the image's"),
            ("three characters too long", lambda po: set_msgstr(po, offset, "y" * (length + 3)),
             f"3 characters too long ({length + 3} characters; the line holds {length})"),
            ("one character too long", lambda po: set_msgstr(po, offset, "y" * (length + 1)),
             "1 character too long"),
            ("no table entry", lambda po: set_msgstr(po, offset, "abcK"),
             "translation, column 4: 'K' (U+004B) has no table entry"),
            ("euro sign", lambda po: set_msgstr(po, offset, "€"), "column 1: '€' (U+20AC) has no table entry"),
            ("a lone <", lambda po: set_msgstr(po, offset, "a<12"), "column 2: '<' starts no unit token"),
        ]
        for name, change, message in cases:
            with self.subTest(rule=name):
                self.broken(change)
                problems = self.assert_refused("broken.po", message)
                number = int(problems[0].split(":")[1])
                self.assertEqual(number, msgstr_line(change(self.read_text("script.po")), offset
                                                     if name != "not a line" else offset + 2))

    def test_text_that_is_not_utf8_names_its_line(self):
        line = self.untranslated[0]
        self.broken(lambda po: set_msgstr(po, line[0], "XYZ").replace('"XYZ"', '"X\udcffZ"')
                    .encode("utf-8", "surrogateescape"))
        problems = self.assert_refused("broken.po")
        self.assertIn(int(problems[0].split(":")[1]), entry_lines(self.read_text("script.po"), line[0]))

    def test_a_syntax_error_names_its_line(self):
        po = self.export("script.po").splitlines(keepends=True)
        index = next(i for i, text in enumerate(po) if text.startswith("msgstr") and i > 20)
        po[index] = 'msgstr "unterminated\n'
        self.write_text("broken.po", "".join(po))
        problems = self.assert_refused("broken.po")
        self.assertTrue(problems[0].startswith("broken.po:"), problems)

    def test_every_error_is_listed(self):
        a, b, c = self.untranslated[:3]
        po = self.export("script.po")
        po = set_msgstr(po, a[0], "y" * (a[3] + 2))
        po = set_msgstr(po, b[0], "Kilo")
        po = set_msgstr(po, c[0], "fine")   # a good entry among them writes nothing either
        po = set_msgid(po, self.lines[0][0], "Chapter 2")
        self.write_text("broken.po", po)
        self.assert_refused("broken.po", "2 characters too long", "'K'", "is not the image's", count=3)

    def test_csv_errors_name_their_rows(self):
        data = self.export("script.csv")
        offset, _, _, length = self.untranslated[1]
        rows = data.split("\r\n")
        index = next(i for i, row in enumerate(rows) if row.startswith(f"0x{offset:07X},"))
        start, _, record = rows[index].rsplit(",", 2)
        rows[index] = start + ',"' + "z" * (length + 4) + '",' + record
        self.write_text("broken.csv", "\r\n".join(rows))
        problems = self.assert_refused("broken.csv", "4 characters too long")
        self.assertEqual(problems[0].split(":")[1], str(index + 1))

    def test_files_that_cannot_be_taken(self):
        self.export("script.po")
        self.assert_failure(self.cli("import", "absent.po"), "absent.po: No such file or directory")
        os.mkdir(self.path("folder.po"))
        self.assert_failure(self.cli("import", "folder.po"), "folder.po: It is a folder")
        os.mkfifo(self.path("fifo.po"))
        self.assert_failure(self.cli("import", "fifo.po"), "fifo.po: Not a regular file")
        self.assert_usage_error(self.cli("import", "script.txt"), "--format po, csv or xliff")
        self.assert_working_unchanged()

    def test_a_read_only_working_file_is_not_replaced(self):
        edits, _ = self.edits()
        po = self.export("script.po")
        po = set_msgstr(po, edits[0][0], edits[0][2])
        self.write_text("edited.po", po)
        os.chmod(self.path(WORKING_FILE), 0o444)
        self.assert_failure(self.cli("import", "edited.po"), f"{WORKING_FILE}:", "not changed")
        self.assert_working_unchanged()
        self.assertFalse(os.path.exists(self.path(WORKING_FILE + ".saving")))

    def test_the_reference_is_never_the_working_file(self):
        edits, _ = self.edits()
        po = set_msgstr(self.export("script.po"), edits[0][0], edits[0][2])
        self.write_text("edited.po", po)
        os.link(self.path("Kestovar.gba"), self.path("same.gba"))
        for name in ("Kestovar.gba", "same.gba", "./Kestovar.gba"):
            with self.subTest(working=name):
                self.assert_failure(self.cli("--working", name, "import", "edited.po"), "is the reference image")
                self.assertEqual(self.read_bytes("Kestovar.gba"), self.reference)

    def test_a_missing_working_file_is_an_error(self):
        self.export("script.po")
        os.remove(self.path(WORKING_FILE))
        self.assert_failure(self.cli("import", "script.po"), f"{WORKING_FILE}: No such file or directory")
        self.assertFalse(os.path.exists(self.path(WORKING_FILE)))
