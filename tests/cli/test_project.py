"""kestovar.toml: the project file every command reads in its folder (or
--project FILE), the command line overriding it; its faults named by line;
`init` writing one for the images at hand; and the word on stderr when the
working image redrew glyphs and no table says what they are."""

import os
import re

from cli_case import (CliCase, FONT_SHEET_BASE, REFERENCE_FILE, WORKING_FILE, demo_lines, line_units,
                      to_translate)
from test_table_file import decoded, spanish_table, table_file


def glyph_byte(code):
    """The offset of the first byte of code's glyph in the sheet."""
    return FONT_SHEET_BASE + (code % 32) * 32 + (code // 32) * 2048


class ProjectCase(CliCase):

    def setUp(self):
        super().setUp()
        self.lines = to_translate(self.reference, demo_lines())
        self.write_text("es.tbl", table_file(spanish_table()))

    def exported_offsets(self, name):
        return [int(m, 16) for m in re.findall(r'^msgctxt "([0-9A-F]+)"$', self.read_text(name), re.M)]

    def redraw(self, *codes):
        working = bytearray(self.read_bytes(WORKING_FILE))
        for code in codes:
            working[glyph_byte(code)] ^= 0x5A
        self.write_bytes(WORKING_FILE, bytes(working))


class ProjectSettingsTest(ProjectCase):

    def test_the_table_and_images_of_the_project_are_the_options_default(self):
        os.rename(self.path(WORKING_FILE), self.path("hack.gba"))
        with_options = self.assert_success(self.cli("--working", "hack.gba", "--table", "es.tbl", "lines", "--working"))
        self.write_text("kestovar.toml", 'working = "hack.gba"\ntable = "es.tbl"\n')
        self.assertEqual(self.assert_success(self.cli("lines", "--working")).stdout, with_options.stdout)
        # And the command line overrides each of them.
        os.rename(self.path("hack.gba"), self.path("other.gba"))
        self.assert_failure(self.cli("lines", "--working"), "hack.gba")
        overridden = self.assert_success(self.cli("--working", "other.gba", "lines", "--working"))
        self.assertEqual(overridden.stdout, with_options.stdout)
        self.assert_success(self.cli("table", "game.tbl"))
        game_table = self.assert_success(self.cli("--working", "other.gba", "--table", "game.tbl", "lines", "--working"))
        self.assertNotEqual(game_table.stdout, with_options.stdout)

    def test_the_script_ranges_keep_export_diff_and_report_inside_and_lines_prints_all(self):
        first, second = self.lines[10][0], self.lines[40][0]
        third, end = self.lines[100][0], self.lines[130][0]
        self.write_text("kestovar.toml", f'script = ["{first:07X}-{second:07X}", "0x{third:X}-0x{end:X}"]\n')
        inside = [o for o, _, _, _ in self.lines if first <= o < second or third <= o < end]
        self.assert_success(self.cli("export", "p.po"))
        self.assertEqual(self.exported_offsets("p.po"), inside)
        stat = self.assert_success(self.cli("diff", "--stat")).stdout
        self.assertIn(f"{len(inside)} lines to translate", stat)
        everything = self.assert_success(self.cli("lines")).stdout
        self.assertEqual(len(everything.splitlines()), len(demo_lines()))
        # --from/--to choose the lines instead of the project's ranges.
        self.assert_success(self.cli("export", "q.po", "--from", f"{second:X}", "--to", f"{third:X}"))
        self.assertEqual(self.exported_offsets("q.po"), [o for o, _, _, _ in self.lines if second <= o < third])
        self.assert_success(self.cli("--to", f"{first:X}", "export", "r.po"))
        self.assertEqual(self.exported_offsets("r.po"), [o for o, _, _, _ in self.lines if o < first])

    def test_find_keeps_to_the_script_ranges(self):
        found = self.assert_success(self.cli("find", "--lines", "a")).stdout.splitlines()
        last = int(found[-1].split()[0], 16)
        self.write_text("kestovar.toml", f'script = ["0094460-{last:07X}"]\n')
        inside = self.assert_success(self.cli("find", "--lines", "a")).stdout.splitlines()
        self.assertEqual(inside, found[:-1])
        strings = self.assert_success(self.cli("find", "a")).stdout.splitlines()
        self.assertTrue(strings and all(int(s.split()[0], 16) < last for s in strings))

    def test_a_project_in_another_folder_names_files_from_its_own_folder(self):
        os.mkdir(self.path("images"))
        for name in (REFERENCE_FILE, WORKING_FILE, "es.tbl"):
            os.rename(self.path(name), self.path(os.path.join("images", name)))
        self.write_text("images/team.toml", 'table = "es.tbl"\nreference = "Kestovar.gba"\n'
                        'working = "Kestovar_Hack.gba"\n')
        shown = self.assert_success(self.cli("--project", "images/team.toml", "lines", "--working")).stdout
        offset, _, _, length = self.lines[0]
        text = decoded(spanish_table(), line_units(self.working_before, offset, length))
        self.assertIn(f"{offset:07X}  {text}".rstrip(), shown)
        self.assert_failure(self.cli("--project", "missing.toml", "lines"), "missing.toml")

    def test_a_key_a_command_has_no_option_for_is_ignored(self):
        self.write_text("kestovar.toml", 'language = "de"\n')
        self.assert_success(self.cli("diff", "--stat"))
        self.assert_success(self.cli("export", "de.po"))
        self.assertIn('"Language: de\\n"', self.read_text("de.po"))
        self.assert_success(self.cli("export", "fr.po", "--language", "fr"))
        self.assertIn('"Language: fr\\n"', self.read_text("fr.po"))


class ProjectFaultTest(ProjectCase):

    def test_each_fault_is_named_by_its_line_and_nothing_runs(self):
        self.write_text("kestovar.toml", '# the team\n'
                        'reference = "Kestovar.gba"\n'
                        'tabel = "es.tbl"\n'
                        'working = 3\n'
                        'script = [\n'
                        '  "0094460-009A17C",\n'
                        '  "009A17C-0094460",\n'
                        '  "xyz",\n'
                        ']\n')
        result = self.assert_failure(self.cli("diff"))
        self.assertEqual(result.stderr.splitlines(), [
            "kestovar.toml:3: unknown key 'tabel' (the keys are reference, working, table, script, language, box)",
            "kestovar.toml:4: working must be a string, not an integer",
            'kestovar.toml:7: script: the range "009A17C-0094460" ends before it starts (its end is excluded)',
            'kestovar.toml:8: script: the range "xyz" is not FROM-TO (two hex offsets, as "0094460-009A17C")',
        ])

    def test_a_working_image_outside_the_projects_folder_is_refused_naming_the_key(self):
        os.mkdir(self.path("victim"))
        self.write_text("victim/notes.txt", "my notes\n")
        os.mkdir(self.path("project"))
        os.symlink(self.path("victim/notes.txt"), self.path("project/notes.gba"))
        os.symlink(self.path("victim"), self.path("project/away"))
        self.assert_success(self.cli("font", "export", "sheet.png"))
        for value, way in (("../victim/notes.txt", "climbs out of the project's folder ('..')"),
                           ("sub/../../victim/notes.txt", "climbs out of the project's folder ('..')"),
                           (self.path("victim/notes.txt"), "is an absolute path"),
                           ("notes.gba", "leads out of the project's folder through a link"),
                           ("away/notes.txt", "leads out of the project's folder through a link")):
            with self.subTest(working=value):
                # The reference, only ever read, may be anywhere.
                self.write_text("project/kestovar.toml", f'reference = "../Kestovar.gba"\nworking = "{value}"\n')
                result = self.assert_failure(self.cli("--project", "project/kestovar.toml", "font", "import",
                                                      "sheet.png"))
                self.assertTrue(result.stderr.startswith(f'project/kestovar.toml:2: working = "{value}" {way}'),
                                result.stderr)
                self.assertEqual(self.read_text("victim/notes.txt"), "my notes\n")
        # Below the folder is inside it; the command line's --working may name any file.
        os.mkdir(self.path("project/sub"))
        os.rename(self.path(WORKING_FILE), self.path("project/sub/hack.gba"))
        self.write_text("project/kestovar.toml", 'reference = "../Kestovar.gba"\nworking = "sub/hack.gba"\n')
        self.assert_success(self.cli("--project", "project/kestovar.toml", "font", "import", "sheet.png"))
        self.write_text("project/kestovar.toml", 'working = "../victim/notes.txt"\n')
        self.assert_success(self.cli("--project", "project/kestovar.toml", "--working", "project/sub/hack.gba",
                                     "diff", "--stat"))

    def test_a_syntax_error_is_named_by_its_line(self):
        self.write_text("kestovar.toml", 'reference = "Kestovar.gba"\n\ntable = "es.tbl\n')
        result = self.assert_failure(self.cli("lines"), "kestovar.toml:3: ")
        self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)

    def test_init_reads_no_project_and_writes_over_a_broken_one_when_told(self):
        self.write_text("kestovar.toml", "working = 3\n")
        self.assert_failure(self.cli("init"), "kestovar.toml: is there already")
        self.assertEqual(self.read_text("kestovar.toml"), "working = 3\n")
        self.assert_success(self.cli("init", "--force"))
        self.assert_success(self.cli("diff", "--stat"))


class InitTest(ProjectCase):

    def test_init_writes_a_project_for_the_demo_images(self):
        result = self.assert_success(self.cli("init"))
        self.assertIn("wrote kestovar.toml", result.stderr)
        text = self.read_text("kestovar.toml")
        first, last = self.lines[0], self.lines[-1]
        self.assertIn(f'script = ["{first[0]:07X}-{last[0] + 2 * last[3]:07X}"]\n', text)
        self.assertIn('reference = "Kestovar.gba"\n', text)
        self.assertIn('working = "Kestovar_Hack.gba"\n', text)
        self.assertIn('# table = "Kestovar_Hack.tbl"\n', text)
        self.assertTrue(all(line == "" or line.startswith("#") or " = " in line for line in text.splitlines()))
        # What it wrote reads back: the same totals as without it.
        self.write_text("empty.toml", "")
        self.assertEqual(self.assert_success(self.cli("diff", "--stat")).stdout,
                         self.assert_success(self.cli("--project", "empty.toml", "diff", "--stat")).stdout)

    def test_init_names_the_table_beside_the_working_image(self):
        for present, named in ((["Kestovar.tbl"], "Kestovar.tbl"),
                               (["Kestovar.tbl", "Kestovar_Hack.tbl"], "Kestovar_Hack.tbl")):
            with self.subTest(present=present):
                for name in present:
                    self.write_text(name, table_file(spanish_table()))
                self.assert_success(self.cli("init", "--force"))
                self.assertIn(f'\ntable = "{named}"\n', self.read_text("kestovar.toml"))
                shown = self.assert_success(self.cli("lines", "--working")).stdout
                self.assertEqual(shown, self.assert_success(self.cli("--table", "es.tbl", "lines", "--working")).stdout)

    def test_init_takes_the_images_the_command_line_names(self):
        os.rename(self.path(WORKING_FILE), self.path("de €.gba"))
        self.assert_success(self.cli("--working", "de €.gba", "init"))
        self.assertIn('working = "de €.gba"\n', self.read_text("kestovar.toml"))
        self.assert_success(self.cli("diff", "--stat"))
        os.remove(self.path("kestovar.toml"))
        self.assert_failure(self.cli("--working", "none.gba", "init"), "none.gba")
        self.assertFalse(os.path.exists(self.path("kestovar.toml")))
        # A project whose working image every command would refuse is not written.
        self.assert_failure(self.cli("--working", self.path("de €.gba"), "init"), "is an absolute path")
        self.assertFalse(os.path.exists(self.path("kestovar.toml")))


class MissingTableHintTest(ProjectCase):

    def test_redrawn_glyphs_without_a_table_are_named_once(self):
        self.redraw(0x50, 0x51, 0x52, 0x5C)
        for args in (("lines", "--working"), ("diff",), ("diff", "--stat"), ("export", "x.po"),
                     ("find", "--lines", "e"), ("find", "e")):
            with self.subTest(args=args):
                result = self.cli(*args)
                notes = [line for line in result.stderr.splitlines() if "redraws" in line]
                self.assertEqual(notes, [
                    "kestovar-cli: note: Kestovar_Hack.gba redraws the glyphs of codes 50-52, 5C, but no table is "
                    "given: its text reads through the game's table (give --table FILE.tbl, or table = "
                    '"FILE.tbl" in kestovar.toml)'])
                with_table = self.cli("--table", "es.tbl", *args)
                self.assertNotIn("redraws", with_table.stderr)
        self.write_text("kestovar.toml", 'table = "es.tbl"\n')
        self.assertNotIn("redraws", self.cli("lines", "--working").stderr)
        # Commands that print no working text say nothing of it.
        os.remove(self.path("kestovar.toml"))
        self.assertNotIn("redraws", self.assert_success(self.cli("lines")).stderr)

    def test_an_untouched_sheet_gives_no_note(self):
        self.assertNotIn("redraws", self.assert_success(self.cli("lines", "--working")).stderr)
