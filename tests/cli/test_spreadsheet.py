"""A CSV export taken through a real spreadsheet program (Gnumeric's
ssconvert) to a workbook (.gnumeric and .xlsx), cells edited there, saved back
as CSV and imported: every edit lands and nothing else changes, whatever the
texts a spreadsheet would read as numbers, dates, formulas or text marks."""

import csv
import gzip
import io
import re
import shutil
import subprocess
import unittest
import zipfile
from xml.sax.saxutils import escape

from cli_case import REFERENCE_FILE, WORKING_FILE
from test_translation import TranslationCase
from translation_files import imported

SSCONVERT = shutil.which("ssconvert")
# Where export puts the texts: after offset, page, line, max_length, limit, can_move.
REFERENCE_COLUMN, WORKING_COLUMN = 6, 7

# Script texts a spreadsheet changes on opening (Gnumeric: 007 -> 7, 1/2 ->
# a date, a leading apostrophe dropped, a formula computed), as lines of
# either image.
TRICKY = ["'IVO WAS HERE...'", "007", "1/2", "=2+2", "-5", "+33", "12:30", "(12)", "3.5", "1e5", "true",
          "Jan 2", "50", "--- wait", "'"]


def ssconvert(source, target, *options):
    subprocess.run([SSCONVERT, *options, source, target], check=True, capture_output=True)


def edit_gnumeric(path, row, column, text):
    """Sets one cell of a .gnumeric workbook to a text, as typing it would."""
    with gzip.open(path, "rt", encoding="utf-8") as f:
        xml = f.read()
    cell = f'<gnm:Cell Row="{row}" Col="{column}" ValueType="60">{escape(text)}</gnm:Cell>'
    there = re.compile(rf'<gnm:Cell Row="{row}" Col="{column}"[^>]*>[^<]*</gnm:Cell>')
    if there.search(xml):
        xml = there.sub(lambda _: cell, xml, count=1)
    else:
        before = re.compile(rf'(<gnm:Cell Row="{row}" Col="{column - 1}"[^>]*>[^<]*</gnm:Cell>)')
        xml, count = before.subn(lambda m: m.group(1) + cell, xml, count=1)
        assert count == 1, (row, column)
    with gzip.open(path, "wt", encoding="utf-8") as f:
        f.write(xml)


def edit_xlsx(path, row, column, text):
    """The same in an .xlsx workbook: an inline string cell."""
    with zipfile.ZipFile(path) as z:
        parts = {name: z.read(name) for name in z.namelist()}
    sheet = "xl/worksheets/sheet1.xml"
    xml = parts[sheet].decode("utf-8")
    name = f"{chr(ord('A') + column)}{row + 1}"
    cell = f'<c r="{name}" t="inlineStr"><is><t xml:space="preserve">{escape(text)}</t></is></c>'
    there = re.compile(rf'<c r="{name}"[^>]*?(/>|>.*?</c>)', re.DOTALL)
    if there.search(xml):
        xml = there.sub(lambda _: cell, xml, count=1)
    else:
        previous = f"{chr(ord('A') + column - 1)}{row + 1}"
        before = re.compile(rf'(<c r="{previous}"[^>]*?(/>|>.*?</c>))', re.DOTALL)
        xml, count = before.subn(lambda m: m.group(1) + cell, xml, count=1)
        assert count == 1, (row, column)
    parts[sheet] = xml.encode("utf-8")
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for part, data in parts.items():
            z.writestr(part, data)


@unittest.skipUnless(SSCONVERT, "Gnumeric's ssconvert is not installed")
class SpreadsheetRoundTripTest(TranslationCase):

    def setUp(self):
        super().setUp()
        # The tricky texts as reference lines (the first half) and as
        # translations already in the working image (the second half).
        reference, working = self.reference, self.working_before
        self.tricky = []
        for i, text in enumerate(TRICKY):
            offset, _, _, length = line = self.untranslated[10 + i]
            if i % 2 == 0:
                reference = imported(reference, offset, length, text)
                working = imported(working, offset, length, text)
            else:
                working = imported(working, offset, length, text)
            self.tricky.append(line)
        self.write_bytes(REFERENCE_FILE, reference)
        self.write_bytes(WORKING_FILE, working)
        self.reference, self.working_before = reference, working
        self.assert_success(self.cli("export", "rt.csv"))
        rows = list(csv.reader(io.StringIO(self.read_text("rt.csv").removeprefix("\ufeff"), newline="")))
        self.row_of = {int(row[0], 16): number for number, row in enumerate(rows) if number > 0}

    def import_summary(self, name):
        result = self.assert_success(self.cli("import", name))
        return self.summary(result)[0], result.stderr

    def test_a_workbook_saved_back_unedited_changes_nothing(self):
        for workbook in ("rt.gnumeric", "rt.xlsx"):
            with self.subTest(workbook=workbook):
                ssconvert(self.path("rt.csv"), self.path(workbook), "-I", "Gnumeric_stf:stf_csvtab")
                ssconvert(self.path(workbook), self.path("back.csv"))
                back = self.read_text("back.csv")
                for text in TRICKY[:-1]:
                    self.assertIn(text, back)
                self.assertEqual(self.import_summary("back.csv")[0], 0)
                self.assert_working_unchanged()

    def test_every_cell_edited_in_a_workbook_lands_and_nothing_else(self):
        # A new translation typed over an untranslated line, one over a
        # tricky translation, one over a line whose reference is tricky, and
        # texts that a spreadsheet reads as a number or begins with a mark.
        (a, _, _, na), (b, _, _, nb) = self.untranslated[40], self.untranslated[41]
        (c, _, _, nc), (d, _, _, nd), (e, _, _, ne) = self.tricky[0], self.tricky[3], self.tricky[5]
        edits = [(a, na, "Nouveau traduit é"), (b, nb, "0815"), (c, nc, "'IVO WAR HIER...'"), (d, nd, "= 4"),
                 (e, ne, "-1-")]
        expected = self.working_before
        for offset, length, text in edits:
            expected = imported(expected, offset, length, text)
        for workbook, edit in (("rt.gnumeric", edit_gnumeric), ("rt.xlsx", edit_xlsx)):
            with self.subTest(workbook=workbook):
                self.write_bytes(WORKING_FILE, self.working_before)
                ssconvert(self.path("rt.csv"), self.path(workbook), "-I", "Gnumeric_stf:stf_csvtab")
                for offset, _, text in edits:
                    edit(self.path(workbook), self.row_of[offset], WORKING_COLUMN, text)
                ssconvert(self.path(workbook), self.path("edited.csv"))
                changed, messages = self.import_summary("edited.csv")
                self.assertEqual(changed, len(edits), messages)
                self.assertEqual(self.read_bytes(WORKING_FILE), expected)

    def test_only_the_texts_a_spreadsheet_would_change_are_guarded(self):
        rows = list(csv.reader(io.StringIO(self.read_text("rt.csv").removeprefix("\ufeff"), newline="")))
        guarded = {cell.removeprefix("\u2060").rstrip(" ") for row in rows[1:] for cell in row[REFERENCE_COLUMN:]
                   if cell.startswith("\u2060")}
        self.assertLessEqual(set(TRICKY), guarded)
        # Checked against the spreadsheet itself: without the guard, texts it
        # turns into numbers, dates and formulas come back changed, and every
        # text left unguarded comes back as it was.
        plain = [[cell.removeprefix("\u2060") for cell in row] for row in rows]
        with open(self.path("plain.csv"), "w", encoding="utf-8", newline="") as f:
            csv.writer(f, lineterminator="\r\n").writerows(plain)
        ssconvert(self.path("plain.csv"), self.path("plain.gnumeric"), "-I", "Gnumeric_stf:stf_csvtab")
        ssconvert(self.path("plain.gnumeric"), self.path("plain-back.csv"))
        with open(self.path("plain-back.csv"), encoding="utf-8", newline="") as f:
            back = list(csv.reader(f))
        changing = {"'IVO WAS HERE...'", "007", "1/2", "=2+2", "+33", "12:30", "(12)", "1e5", "Jan 2", "'"}
        seen = set()
        for before, after in zip(plain[1:], back[1:]):
            for cell, saved in zip(before[REFERENCE_COLUMN:WORKING_COLUMN + 1], after[REFERENCE_COLUMN:WORKING_COLUMN + 1]):
                if cell.rstrip(" ") in changing:
                    seen.add(cell.rstrip(" "))
                    self.assertNotEqual(saved.rstrip(" "), cell.rstrip(" "))
                elif cell.rstrip(" ") not in guarded:
                    self.assertEqual(saved, cell)
        self.assertEqual(seen, changing)

    def test_a_reference_a_spreadsheet_changed_is_still_taken_and_a_wrong_one_named(self):
        rows = self.read_text("rt.csv").removeprefix("\ufeff").split("\r\n")
        offset = self.tricky[0][0]
        row = self.row_of[offset]
        # Older files had no guard: the spreadsheet dropped the apostrophe and trimmed the end.
        rows[row] = rows[row].replace("\u2060'IVO WAS HERE...'", "IVO WAS HERE...'  ", 1)
        self.write_text("old.csv", "\r\n".join(rows))
        self.assertEqual(self.import_summary("old.csv")[0], 0)
        rows[row] = re.sub("IVO WAS HERE...' *", "IVO WAS THERE", rows[row], count=1)
        self.write_text("other.csv", "\r\n".join(rows))
        result = self.assert_failure(self.cli("import", "other.csv"))
        length = self.tricky[0][3]
        self.assertIn(f"other.csv:{row + 1}: {offset:07X}: the reference text \"IVO WAS THERE\" is not the image's "
                      f"\"{chr(39) + 'IVO WAS HERE...' + chr(39):<{length}}\", which was expected: the file was made "
                      "from other images, or a spreadsheet changed the text", result.stderr)
        self.assert_working_unchanged()


if __name__ == "__main__":
    unittest.main()
