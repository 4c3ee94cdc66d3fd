"""export FILE.xlf and import of XLIFF, and the round trips a team makes
through translate-toolkit (po2xliff, xliff2po, po2csv, csv2po): every line
keeps its place, repeated texts too, and a unit whose source or id changed
is refused naming it."""

import os
import re
import shutil
import subprocess
import unittest
import xml.etree.ElementTree as ET

from cli_case import WORKING_FILE
from test_translation import TranslationCase
from translation_files import msgstr_line, set_msgstr

XLIFF_1_2 = "urn:oasis:names:tc:xliff:document:1.2"
XLIFF_1_1 = "urn:oasis:names:tc:xliff:document:1.1"
TOOLKIT = all(shutil.which(tool) for tool in ("po2xliff", "xliff2po", "po2csv", "csv2po"))


def units(xliff):
    """Every trans-unit of an XLIFF text, whichever its namespace."""
    return [element for element in ET.fromstring(xliff).iter() if element.tag.endswith("}trans-unit")]


def child(unit, name):
    return next((element for element in unit if element.tag.endswith("}" + name)), None)


def unit_location(unit):
    """The offset a po2xliff unit's location names, or None."""
    for context in unit.iter():
        if context.tag.endswith("}context") and context.get("context-type") == "linenumber":
            return int(context.text, 16)
    return None


def set_target(xliff, namespace, find, text):
    """The XLIFF with the target of the unit `find` picks set to `text`, as
    an editor writes it back (ElementTree: its own quoting, no placeholders)."""
    ET.register_namespace("", namespace)
    root = ET.fromstring(xliff)
    unit = next(unit for unit in root.iter("{%s}trans-unit" % namespace) if find(unit))
    target = child(unit, "target")
    if target is None:
        target = ET.Element("{%s}target" % namespace)
        unit.insert(1, target)
    target.clear()
    target.text = text
    target.set("state", "translated")
    unit.set("approved", "yes")
    return ET.tostring(root, encoding="unicode", xml_declaration=True)


def by_resname(offset):
    return lambda unit: unit.get("resname") == f"{offset:07X}"


def by_location(offset):
    return lambda unit: unit_location(unit) == offset


class XliffCase(TranslationCase):

    def tool(self, *args):
        result = subprocess.run([*args, "--progress=none"], cwd=self.folder, capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)

    def import_into_fresh_working(self, name):
        """Imports `name` into the demo working image; the bytes it gives."""
        self.write_bytes(WORKING_FILE, self.working_before)
        self.assert_success(self.cli("import", name))
        return self.read_bytes(WORKING_FILE)


class XliffExportTest(XliffCase):

    def test_a_unit_per_line_with_its_offset_limit_state_and_notes(self):
        xliff = self.export("fr.xlf", "--language", "fr")
        root = ET.fromstring(xliff)
        self.assertEqual((root.tag, root.get("version")), ("{%s}xliff" % XLIFF_1_2, "1.2"))
        self.assertEqual(child(root, "file").get("target-language"), "fr")
        found = units(xliff)
        self.assertEqual(len(found), len(self.lines))
        for unit, line in zip(found, self.lines):
            offset, page, number, length = line
            with self.subTest(offset=f"{offset:07X}"):
                self.assertEqual((unit.get("id"), unit.get("resname")), (f"{offset:07X}", f"{offset:07X}"))
                # Without end units no message can move: every line has its limit.
                self.assertEqual((unit.get("maxwidth"), unit.get("size-unit")), (str(length), "char"))
                self.assertEqual("".join(child(unit, "source").itertext()), self.text(self.reference, line))
                notes = [note.text or "" for note in unit if note.tag.endswith("}note")]
                self.assertIn(f"page {page}, line {number}, at most {length} "
                              f"{'character' if length == 1 else 'characters'}", notes)
                target = child(unit, "target")
                if line in self.changed_lines:
                    self.assertEqual((target.get("state"), unit.get("approved")), ("translated", "yes"))
                    self.assertTrue(notes[-1].startswith('working text at export: "'), notes)
                else:
                    self.assertIsNone(target)
                    self.assertEqual(notes[-1], 'working text at export: ""')

    def test_export_then_import_changes_nothing(self):
        self.export("fr.xlf")
        result = self.assert_success(self.cli("import", "fr.xlf"))
        self.assertEqual(self.summary(result), (0, len(self.lines), 0))
        self.assert_working_unchanged()

    def test_edited_targets_import_as_edited_po_entries_do(self):
        edits, expected = self.edits()
        xliff, po = self.export("fr.xlf"), self.export("fr.po")
        for offset, _, text in edits:
            xliff = set_target(xliff, XLIFF_1_2, by_resname(offset), text)
            po = set_msgstr(po, offset, text)
        self.write_text("edited.xlf", xliff)
        self.write_text("edited.po", po)
        self.assertEqual(self.import_into_fresh_working("edited.po"), expected)
        self.assertEqual(self.import_into_fresh_working("edited.xlf"), expected)

    def test_a_changed_source_or_id_is_refused_naming_the_unit(self):
        xliff = self.export("fr.xlf")
        offset = self.untranslated[0][0]
        source = f'<trans-unit id="{offset:07X}" resname="{offset:07X}"'
        self.assertIn(source, xliff)
        cases = [
            ("source.xlf", re.sub(rf'({re.escape(source)}[^>]*>\n        <source>)', r"\1Changed ", xliff),
             f"{offset:07X}: the reference text \"Changed "),
            ("id.xlf", xliff.replace(f'id="{offset:07X}"', f'id="{offset + 2:07X}"'),
             f"trans-unit '{offset + 2:07X}': its resname {offset:07X} and its id {offset + 2:07X} name different lines"),
        ]
        for name, text, message in cases:
            with self.subTest(file=name):
                self.write_text(name, text)
                line = text[:text.index(f'resname="{offset:07X}"')].count("\n") + 1
                result = self.assert_failure(self.cli("import", name), message)
                self.assertIn(f"{name}:{line}: ", result.stderr)
                self.assert_working_unchanged()

    def test_xml_faults_and_a_doctype_are_refused_with_their_line(self):
        xliff = self.export("fr.xlf")
        cases = [
            ("entity.xlf", xliff.replace("<body>\n", '<body>\n<!-- x -->&nope;\n', 1), 5, "'&' starts no reference"),
            ("doctype.xlf", xliff.replace("<xliff ", '<!DOCTYPE xliff [<!ENTITY a "aaaa">]>\n<xliff ', 1), 2,
             "a document type declaration (<!DOCTYPE) is not read"),
            ("cut.xlf", xliff[:len(xliff) // 2], None, "the document ends inside <"),
        ]
        for name, text, line, message in cases:
            with self.subTest(file=name):
                self.write_text(name, text)
                result = self.assert_failure(self.cli("import", name), message)
                if line is not None:
                    self.assertIn(f"{name}:{line}: ", result.stderr)
                self.assert_working_unchanged()


@unittest.skipUnless(TOOLKIT, "translate-toolkit is not installed")
class ToolkitRoundTripTest(XliffCase):

    def repeated_texts(self):
        """Lines whose reference text another line has too."""
        seen, repeated = {}, []
        for line in self.lines:
            text = self.text(self.reference, line)
            if text in seen:
                repeated.append(line)
            seen.setdefault(text, line)
        return repeated

    def test_xliff2po_of_our_xliff_imports_to_the_same_image_as_our_po(self):
        self.assertGreater(len(self.repeated_texts()), 2)
        edits, expected = self.edits()
        xliff, po = self.export("fr.xlf"), self.export("fr.po")
        # A repeated text translated too: only its place tells it from the others.
        repeated = next(line for line in self.repeated_texts() if line not in self.changed_lines)
        edits.append((repeated[0], repeated[3], "Otro"))
        for offset, _, text in edits:
            xliff = set_target(xliff, XLIFF_1_2, by_resname(offset), text)
            po = set_msgstr(po, offset, text)
        self.write_text("edited.xlf", xliff)
        self.write_text("edited.po", po)
        self.tool("xliff2po", "edited.xlf", "back.po")
        from_po = self.import_into_fresh_working("edited.po")
        self.assertNotEqual(from_po, self.working_before)
        self.assertEqual(self.import_into_fresh_working("back.po"), from_po)

    def test_po2xliff_of_our_po_edited_imports_and_comes_back_through_xliff2po(self):
        edits, expected = self.edits()
        self.export("fr.po")
        self.tool("po2xliff", "fr.po", "platform.xlf")
        xliff = self.read_text("platform.xlf")
        self.assertIn('version="1.1"', xliff)
        for offset, _, text in edits:
            xliff = set_target(xliff, XLIFF_1_1, by_location(offset), text)
        self.write_text("platform.xlf", xliff)
        self.assertEqual(self.import_into_fresh_working("platform.xlf"), expected)
        self.tool("xliff2po", "platform.xlf", "platform.po")
        self.assertEqual(self.import_into_fresh_working("platform.po"), expected)
        # A location changed to another line's is caught by the source.
        offset, other = self.untranslated[0][0], self.untranslated[1][0]
        moved = xliff.replace(f">0x{offset:07X}<", f">0x{other:07X}<")
        self.write_text("moved.xlf", moved)
        self.write_bytes(WORKING_FILE, self.working_before)
        self.assert_failure(self.cli("import", "moved.xlf"), f"{other:07X}: the reference text")
        self.assert_working_unchanged()

    def test_po2csv_and_csv2po_keep_every_line(self):
        edits, expected = self.edits()
        po = self.export("fr.po")
        for offset, _, text in edits:
            po = set_msgstr(po, offset, text)
        self.write_text("fr.po", po)
        self.tool("po2csv", "fr.po", "sheet.csv")
        self.assertIn(f'"script:0x{self.lines[0][0]:07X}"', self.read_text("sheet.csv"))
        self.tool("csv2po", "sheet.csv", "again.po")
        self.assertEqual(self.import_into_fresh_working("again.po"), expected)


if __name__ == "__main__":
    unittest.main()
