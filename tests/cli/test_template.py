"""export FILE.pot and the gettext flow around it: msginit makes a
translator's own PO file, msgcat merges two translators' files, msgmerge
--update keeps one up with a new template, msgfmt --statistics counts, and
import takes the result."""

import os
import re
import subprocess

from test_translation import TranslationCase
from translation_files import imported, msgstr_line, set_msgstr

POT_CREATION_DATE = re.compile(r'"POT-Creation-Date: \d{4}-\d\d-\d\d \d\d:\d\d\+0000\\n"\n')


class TemplateTest(TranslationCase):

    def gettext(self, *args):
        result = subprocess.run(list(args), cwd=self.folder, capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        return result

    def test_a_template_as_the_gettext_tools_write_one(self):
        pot = self.export("kestovar.pot")
        header, _, entries = pot.partition("\n\n")
        self.assertTrue(header.startswith("# "), header)
        self.assertIn('#, fuzzy\nmsgid ""\nmsgstr ""\n', header)
        self.assertRegex(header + "\n", POT_CREATION_DATE)
        for field in ('"PO-Revision-Date: YEAR-MO-DA HO:MI+ZONE\\n"', '"Language: \\n"',
                      '"Content-Type: text/plain; charset=UTF-8\\n"'):
            self.assertIn(field, header)
        # Every line to translate, none translated, though the working image changed some.
        self.assertGreater(len(self.changed_lines), 0)
        self.assertEqual(re.findall(r'msgctxt "(\w+)"', entries), [f"{o:07X}" for o, *_ in self.lines])
        self.assertEqual(re.findall(r'^msgstr (.*)\n(?!")', entries, re.MULTILINE), ['""'] * len(self.lines))
        self.assertNotIn("#, fuzzy", entries)
        self.assertEqual(self.msgfmt_statistics("kestovar.pot"), (0, len(self.lines)))

    def test_the_creation_date_follows_source_date_epoch(self):
        result = self.cli("export", "kestovar.pot", env=dict(os.environ, SOURCE_DATE_EPOCH="86400"))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn('"POT-Creation-Date: 1970-01-02 00:00+0000\\n"', self.read_text("kestovar.pot"))

    def test_format_pot_and_no_language(self):
        self.assert_success(self.cli("export", "template.txt", "--format", "pot"))
        self.assertIn('msgstr ""\n"Project-Id-Version:', self.read_text("template.txt"))
        self.assertNotRegex(self.read_text("template.txt"), r'msgstr "[^"]')
        self.assert_usage_error(self.cli("export", "kestovar.pot", "--language", "es"), "a template (.pot) has no language")
        # --format decides over the name.
        self.assert_success(self.cli("export", "named.pot", "--format", "po", "--language", "es"))
        self.assertIn('"Language: es\\n"', self.read_text("named.pot"))

    def test_a_template_exports_in_a_project_with_a_language(self):
        self.write_text("kestovar.toml", 'language = "it"\n')
        self.assertIn('"Language: \\n"', self.export("kestovar.pot"))
        self.assertIn('"Language: it\\n"', self.export("it.po"))
        # A --language given for a template is still a mistake of the command line.
        self.assert_usage_error(self.cli("export", "kestovar.pot", "--language", "it"), "a template (.pot) has no language")

    def test_two_translators_merge_with_msgcat_and_update_with_msgmerge(self):
        self.export("kestovar.pot")
        self.gettext("msginit", "--no-translator", "--locale", "es", "--input", "kestovar.pot", "--output", "es.po")
        (o1, _, _, n1), (o2, _, _, n2) = self.untranslated[:2]
        # A line the working image changed, kept identical to its reference on purpose.
        kept = self.changed_lines[0]
        po = self.read_text("es.po")
        self.write_text("ana.po", set_msgstr(set_msgstr(po, o1, "Hola"), kept[0], self.text(self.reference, kept)))
        self.write_text("luis.po", set_msgstr(po, o2, "Voilà"))
        self.gettext("msgcat", "--output-file", "es.po", "ana.po", "luis.po")
        # msgfmt counts the identical translation as translated, as any other.
        self.assertEqual(self.msgfmt_statistics("es.po"), (3, len(self.lines) - 3))
        # A template made again (here from the same images) keeps every translation.
        self.export("kestovar.pot")
        self.gettext("msgmerge", "--quiet", "--update", "--backup=none", "es.po", "kestovar.pot")
        self.assertEqual(self.msgfmt_statistics("es.po"), (3, len(self.lines) - 3))

        result = self.assert_success(self.cli("import", "es.po"))
        self.assertEqual(self.summary(result), (3, len(self.lines) - 3, 0))
        expected = imported(imported(self.working_before, o1, n1, "Hola"), o2, n2, "Voilà")
        offset, _, _, length = kept
        expected = expected[:offset] + self.reference[offset:offset + 2 * length] + expected[offset + 2 * length:]
        self.assertEqual(self.read_bytes("Kestovar_Hack.gba"), expected)
        # The kept line now reads as the reference does: diff no longer lists it.
        self.assertNotIn(f"{offset:07X}", self.assert_success(self.cli("diff")).stdout)

    def test_msgmerge_marks_a_changed_line_fuzzy_and_import_names_it(self):
        (o1, _, _, n1), (o2, _, _, n2) = self.untranslated[:2]
        self.export("kestovar.pot")
        self.gettext("msginit", "--no-translator", "--locale", "es", "--input", "kestovar.pot", "--output", "es.po")
        self.write_text("es.po", set_msgstr(set_msgstr(self.read_text("es.po"), o1, "Hola"), o2, "Voilà"))
        # A new revision of the images: the reference text of the first line changed by one letter.
        reference = bytearray(self.reference)
        reference[o1 + 2] = reference[o1 + 2] + 1 if reference[o1 + 2] < 0x4E else reference[o1 + 2] - 1
        self.write_bytes("new.gba", bytes(reference))
        self.assert_success(self.cli("--reference", "new.gba", "export", "new.pot"))
        self.gettext("msgmerge", "--quiet", "--update", "--backup=none", "es.po", "new.pot")
        merged = self.read_text("es.po")
        self.assertRegex(merged, rf'#, fuzzy\n(?:#\|[^\n]*\n)*msgctxt "{o1:07X}"')

        result = self.assert_success(self.cli("--reference", "new.gba", "import", "es.po"))
        self.assertEqual(self.summary(result)[0::2], (1, 1))
        named = re.findall(r"^es\.po:(\d+): skipped: fuzzy$", result.stderr, re.MULTILINE)
        self.assertEqual(len(named), 1, result.stderr)
        self.assertEqual(int(named[0]), msgstr_line(merged, o1))
        self.assertEqual(self.read_bytes("Kestovar_Hack.gba"), imported(self.working_before, o2, n2, "Voilà"))
