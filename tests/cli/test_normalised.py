"""Translations saved decomposed (a letter, then a combining accent, as some
editors write them) import as the composed letters the table holds; the
decomposed text is written by Python's unicodedata, not by us."""

import csv
import io
import re
import unicodedata

from cli_case import WORKING_FILE
from test_translation import TranslationCase
from translation_files import imported, set_msgstr

TRANSLATION = "Déjà vu à l'été, garçon"


class NormalisedTextTest(TranslationCase):

    def test_decomposed_text_imports_as_the_composed_letters(self):
        decomposed = unicodedata.normalize("NFD", TRANSLATION)
        self.assertNotEqual(decomposed, TRANSLATION)
        self.assertEqual(len(decomposed), len(TRANSLATION) + 6)  # six accented letters
        offset, _, _, length = next(line for line in self.untranslated if line[3] >= len(TRANSLATION))
        expected = imported(self.working_before, offset, length, TRANSLATION)
        po = set_msgstr(self.export("script.po"), offset, decomposed)
        self.write_text("nfd.po", po)
        rows = list(csv.reader(io.StringIO(self.export("script.csv").lstrip("\ufeff"), newline="")))
        for row in rows[1:]:
            if int(row[0], 16) == offset:
                row[rows[0].index("working")] = decomposed
        out = io.StringIO()
        csv.writer(out, lineterminator="\r\n").writerows(rows)
        self.write_text("nfd.csv", out.getvalue())
        for name in ("nfd.po", "nfd.csv"):
            with self.subTest(file=name):
                self.write_bytes(WORKING_FILE, self.working_before)
                result = self.assert_success(self.cli("import", name))
                self.assertEqual(self.summary(result)[0], 1)
                self.assertEqual(self.read_bytes(WORKING_FILE), expected)
        # Exported again, the line reads composed (and padded, as import wrote it).
        self.assertTrue(re.search(f'msgctxt "{offset:07X}"\nmsgid ".*"\nmsgstr "{TRANSLATION} *"\n',
                                  self.export("again.po")), "the composed text")

    def test_a_mark_that_composes_with_nothing_is_named(self):
        offset = self.untranslated[0][0]
        # No q with an acute accent exists, in NFC or the table.
        self.write_text("broken.po", set_msgstr(self.export("script.po"), offset, unicodedata.normalize("NFD", "qé́")))
        result = self.assert_failure(self.cli("import", "broken.po"))
        self.assertRegex(result.stderr, rf"broken\.po:\d+: {offset:07X}: translation, column 3: U\+0301, a combining "
                                        r"mark, composes with nothing before it and has no table entry \(save the "
                                        r"file as Unicode NFC")
        self.assert_working_unchanged()
