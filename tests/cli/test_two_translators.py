"""Two translators on one working image: a file exported before the other's
fix brings no old text back. Each export records the working text of every
line; import writes only what the file itself changed, and names a line both
changed. The record survives msgcat and msgmerge."""

import re
import subprocess

from cli_case import WORKING_FILE
from test_translation import TranslationCase
from translation_files import imported, msgstr_line, set_msgstr


def set_csv_working(csv_text, offset, text):
    """The CSV with the working cell of `offset`'s row set to `text`."""
    rows = csv_text.split("\r\n")
    for i, row in enumerate(rows):
        if row.startswith(f"0x{offset:07X},"):
            start, _, record = row.rsplit(",", 2)
            rows[i] = f"{start},{text},{record}"
            return "\r\n".join(rows)
    raise AssertionError(f"no row for {offset:07X}")


class TwoTranslatorsCase(TranslationCase):

    def setUp(self):
        super().setUp()
        (self.l, _, _, self.nl), (self.m, _, _, self.nm) = self.untranslated[5], self.untranslated[6]
        # Ana translated line L as "halb" ...
        self.write_text("ana.po", set_msgstr(self.export("first.po"), self.l, "halb"))
        self.assert_success(self.cli("import", "ana.po"))

    def ana_fixes(self):
        """... Luis exported since; Ana then fixes L to "ganz"."""
        self.write_text("fix.po", set_msgstr(self.export("now.po"), self.l, "ganz"))
        self.assert_success(self.cli("import", "fix.po"))
        self.working_before = self.read_bytes(WORKING_FILE)

    def expected(self, *edits):
        image = self.working_before
        for offset, length, text in edits:
            image = imported(image, offset, length, text)
        return image


class TwoTranslatorsTest(TwoTranslatorsCase):

    def each_format(self, edit):
        """(name, file text) of Luis's file in PO and CSV, exported before
        Ana's fix and edited by `edit(text, set_working)`."""
        po, csv = self.export("luis.po"), self.export("luis.csv")
        self.ana_fixes()
        return [("luis.po", edit(po, set_msgstr)), ("luis.csv", edit(csv, set_csv_working))]

    def test_an_older_file_brings_no_old_text_back(self):
        # Luis translates line M and leaves L as he found it ("halb").
        for name, text in self.each_format(lambda text, put: put(text, self.m, "neu")):
            with self.subTest(name=name):
                self.write_bytes(WORKING_FILE, self.working_before)
                self.write_text(name, text)
                result = self.assert_success(self.cli("import", name))
                self.assertEqual(self.summary(result)[0], 1, result.stderr)
                self.assertEqual(self.read_bytes(WORKING_FILE), self.expected((self.m, self.nm, "neu")))
                # ... and says which text it kept.
                self.assertIn(f"import: 1 line kept as the image has them: the image changed since {name} was made "
                              f"and the file did not (--take-file writes the file's text)", result.stderr)

    def test_a_file_imported_into_another_image_says_what_it_kept_and_takes_it_with_take_file(self):
        # A file exported from one image (its lines translated) imported into
        # a fresh copy of the reference: nothing changes, and import says why.
        self.write_text("fr.po", self.export("fr.po"))
        translated = self.read_bytes(WORKING_FILE)
        self.write_bytes(WORKING_FILE, self.reference)
        result = self.assert_success(self.cli("import", "fr.po"))
        self.assertEqual(self.summary(result)[0], 0)
        kept = re.search(r"import: (\d+) lines kept as the image has them: the image changed since fr\.po was made",
                         result.stderr)
        self.assertIsNotNone(kept, result.stderr)
        self.assertEqual(int(kept.group(1)), len(self.changed_lines) + 1)  # the demo's lines and Ana's
        self.assertEqual(self.read_bytes(WORKING_FILE), self.reference)
        result = self.assert_success(self.cli("import", "fr.po", "--take-file"))
        self.assertEqual(self.summary(result)[0], int(kept.group(1)))
        self.assertNotIn("kept as the image has them", result.stderr)
        self.assertEqual(self.read_bytes(WORKING_FILE), translated)

    def test_a_line_both_changed_is_named_and_nothing_written_unless_the_file_is_taken(self):
        for name, text in self.each_format(lambda text, put: put(put(text, self.l, "voll"), self.m, "neu")):
            with self.subTest(name=name):
                self.write_bytes(WORKING_FILE, self.working_before)
                self.write_text(name, text)
                line = msgstr_line(text, self.l) if name.endswith(".po") else next(
                    i + 1 for i, row in enumerate(text.split("\r\n")) if row.startswith(f"0x{self.l:07X},"))
                result = self.assert_failure(self.cli("import", name))
                self.assertIn(f'{name}:{line}: {self.l:07X}: the line changed both in the file and in the image since '
                              f'the file was made: the file has "voll", the image now "ganz", both from "halb" '
                              f'(--take-file writes the file\'s text)', result.stderr)
                self.assert_working_unchanged()
                self.assert_success(self.cli("import", name, "--take-file"))
                self.assertEqual(self.read_bytes(WORKING_FILE),
                                 self.expected((self.l, self.nl, "voll"), (self.m, self.nm, "neu")))

    def test_a_file_without_the_record_keeps_the_plain_rule(self):
        po = self.export("luis.po")
        self.ana_fixes()
        old = re.sub(r"^# working text at export: .*\n", "", po, flags=re.M)
        self.write_text("old.po", old)
        self.assert_success(self.cli("import", "old.po"))
        self.assertEqual(self.read_bytes(WORKING_FILE), self.expected((self.l, self.nl, "halb")))


class GettextToolsTest(TwoTranslatorsCase):

    def run_tool(self, *args):
        subprocess.run(args, cwd=self.folder, check=True, capture_output=True)

    def test_msgcat_keeps_the_record(self):
        po = self.export("luis.po")
        (o, _, _, n) = self.untranslated[7]
        self.write_text("luis1.po", set_msgstr(po, self.m, "neu"))
        self.write_text("luis2.po", set_msgstr(po, o, "auch"))
        self.run_tool("msgcat", "--output-file=merged.po", "luis1.po", "luis2.po")
        self.assertEqual(self.read_text("merged.po").count("# working text at export:"), len(self.lines))
        self.ana_fixes()
        self.assert_success(self.cli("import", "merged.po"))
        self.assertEqual(self.read_bytes(WORKING_FILE), self.expected((self.m, self.nm, "neu"), (o, n, "auch")))

    def test_a_file_msginit_made_from_the_template_keeps_the_record(self):
        # The team's es.po made from a template while the image read "halb" ...
        self.export("kestovar.pot")
        self.run_tool("msginit", "--no-translator", "--locale=es", "--input=kestovar.pot", "--output=es.po")
        es = self.read_text("es.po")
        self.assertEqual(es.count("# working text at export:"), len(self.lines))
        self.assertIn('# working text at export: "halb"', es)
        self.write_text("es.po", set_msgstr(set_msgstr(es, self.l, "halb"), self.m, "neu"))
        # ... and taken from git again after Ana fixed the line to "ganz": her fix stays.
        self.ana_fixes()
        result = self.assert_success(self.cli("import", "es.po"))
        self.assertEqual(self.read_bytes(WORKING_FILE), self.expected((self.m, self.nm, "neu")))
        self.assertIn("import: 1 line kept as the image has them", result.stderr)

    def test_msgmerge_keeps_the_record(self):
        self.write_text("luis.po", set_msgstr(self.export("luis.po"), self.m, "neu"))
        self.ana_fixes()
        self.export("kestovar.pot")
        self.run_tool("msgmerge", "--update", "--backup=none", "luis.po", "kestovar.pot")
        merged = self.read_text("luis.po")
        self.assertIn('# working text at export: "halb"', merged)
        self.assert_success(self.cli("import", "luis.po"))
        self.assertEqual(self.read_bytes(WORKING_FILE), self.expected((self.m, self.nm, "neu")))
