"""report: the proof sheet of a case with known changes, read back with
Python's html.parser and PIL and checked against the tool's own diff and
diff --stat, the window's pixels as kestovar-render paints them, and tidy."""

import os
import re
import shutil
import subprocess

from PIL import Image

from cli_case import CLI, FONT_SHEET_BASE, REFERENCE_FILE, WORKING_FILE, CliCase, demo_folder, demo_lines, line_units
from report_page import DATA_PNG, ReportPage, picture, redraw_glyph

RENDER = os.environ.get("KESTOVAR_RENDER", "kestovar-render")
HOSTILE_NAME = 'w"><img src=x onerror=alert(1)>.gba'
# The renderer's client area: wide enough for a line of 256 codes after the
# offset, the colon and the blank.
RENDER_SIZE = "2760x573"


def parse_diff(text):
    """(offset, page, line, reference text, working text) of each line diff prints."""
    lines = text.split("\n")
    rows = []
    for i in range(0, len(lines) - 1, 3):
        offset, _, page, _, line = lines[i].split()
        rows.append((offset, int(page), int(line), lines[i + 1][1:], lines[i + 2][1:]))
    return rows


class ReportTest(CliCase):
    # A glyph the working image redraws: the small e, code 57, in every line.
    REDRAWN_CODE = 57

    def setUp(self):
        super().setUp()
        working = bytearray(self.working_before)
        redraw_glyph(working, self.REDRAWN_CODE)
        # The second unit of the first changed line becomes a unit that is no character.
        self.control_line = next(o for o, p, l, n in demo_lines()
                                 if n > 2 and self.reference[o:o + 2 * n] != working[o:o + 2 * n])
        working[self.control_line + 3] = 0x01
        self.write_bytes(WORKING_FILE, bytes(working))
        self.working_before = bytes(working)

    def report(self, *args, name="r.html"):
        self.assert_success(self.cli("report", name, *args))
        return ReportPage(self.read_text(name))

    def render(self, page, working, folder=None):
        """The window's page as kestovar-render paints it in `folder` (the
        case's by default), as a PIL image."""
        folder = folder or self.folder
        out = os.path.join(folder, f"page{page}{'w' if working else 'r'}.png")
        if not os.path.exists(out):
            subprocess.run([RENDER, "--page", str(page), "--size", RENDER_SIZE, "--out", out]
                           + (["--working"] if working else []), cwd=folder, check=True)
        return Image.open(out).convert("RGB")

    def test_rows_are_the_lines_diff_prints_drawn_as_the_window_draws_them(self):
        self.check_rows_and_pictures(self.folder)

    def test_rows_and_pictures_when_both_fonts_are_the_same(self):
        # The demo images as they are: no glyph redrawn, so the working lines
        # may share the reference font's pictures.
        folder = os.path.join(self.folder, "plain")
        os.mkdir(folder)
        for name in (REFERENCE_FILE, WORKING_FILE):
            shutil.copyfile(os.path.join(demo_folder(), name), os.path.join(folder, name))
        self.check_rows_and_pictures(folder)

    def check_rows_and_pictures(self, folder):
        run = lambda *args: subprocess.run([CLI, *args], cwd=folder, capture_output=True, text=True, check=True)
        run("report", "r.html")
        with open(os.path.join(folder, "r.html"), encoding="utf-8") as f:
            page = ReportPage(f.read())
        with open(os.path.join(folder, WORKING_FILE), "rb") as f:
            working_image = f.read()
        expected = parse_diff(run("diff").stdout)
        self.assertGreater(len(expected), 10)
        self.assertEqual([row["id"] for row in page.rows], [f"L{offset}" for offset, *_ in expected])
        lengths = {f"{o:07X}": n for o, p, l, n in demo_lines()}
        self.assertIn("image-rendering: pixelated", page.style)
        for row, (offset, line_page, line, reference_text, working_text) in zip(page.rows, expected):
            with self.subTest(row=offset):
                length = lengths[offset]
                self.assertEqual(row["cells"][:4], [offset, str(line_page), str(line), row["cells"][3]])
                used, of = (int(n) for n in row["cells"][3].split(" / "))
                self.assertEqual(of, length)
                units = line_units(working_image, int(offset, 16), length)
                while units and units[-1] == 0:
                    units.pop()
                self.assertEqual(used, len(units), "codes before the trailing spaces")
                for version, text, working in (("reference", reference_text, False),
                                               ("working", working_text, True)):
                    shown = row[version]
                    self.assertEqual(shown["text"], text)
                    drawn = page.line_picture(version, shown["picture"])
                    width = 10 * min(length, 256)
                    self.assertEqual(drawn.size, (width, 18))
                    length_rule = page.picture_rule("." + shown["picture"]["class"].split()[1])
                    self.assertEqual((length_rule["width"], page.picture_rule(".lines .p")["height"]),
                                     (f"{2 * width}px", "36px"), "shown at twice the size")
                    x0, y0 = 100 + 9 * 10, 10 + 18 * line
                    window = self.render(line_page, working, folder).crop((x0, y0, x0 + width, y0 + 18))
                    self.assertEqual(drawn.convert("RGB").tobytes(), window.tobytes(),
                                     f"the {version} picture is not the window's line")

    def test_a_unit_that_is_no_character_marks_its_row(self):
        page = self.report()
        # The redrawn glyph's bytes read as units are lines of font pixels,
        # which diff leaves out: only the line changed here is marked.
        marked = [row["id"] for row in page.rows if "control" in row["classes"]]
        self.assertEqual(marked, [f"L{self.control_line:07X}"])
        self.assertFalse(any(FONT_SHEET_BASE <= int(row["id"][1:], 16) < FONT_SHEET_BASE + 16384
                             for row in page.rows))
        row = page.rows[[r["id"] for r in page.rows].index(marked[0])]
        self.assertRegex(row["working"]["text"], r"^.<01[0-9A-F]{2}>")
        self.assertIn("control code", self.read_text("r.html"))

    def test_totals_and_chart_are_diff_stats(self):
        page = self.report()
        stat = self.assert_success(self.cli("diff", "--stat")).stdout.splitlines()
        self.assertEqual(page.totals, stat[-1])
        expected, heights = [], []
        for row in stat[:-1]:
            m = re.match(r"pages\s+(\d+)-(\d+)\s+\|\s+(\d+) lines\s+(\d+) changed\s+([\d.]+%)", row)
            expected.append(f"pages {m[1]}-{m[2]}: {m[3]} lines, {m[4]} changed ({m[5]})")
            lines, changed = int(m[3]), int(m[4])
            # The share of 100, rounded; any change shows.
            heights.append(max((changed * 100 + lines // 2) // lines, 1 if changed else 0))
        self.assertEqual(page.bar_titles, expected)
        self.assertEqual(page.bar_heights, heights)
        self.assertTrue(any(heights), "the case changed lines")

    def test_the_redrawn_glyph_in_both_versions(self):
        page = self.report()
        self.assertEqual([glyph["id"] for glyph in page.glyphs], [f"G{self.REDRAWN_CODE:02X}"])
        # Without a table there is only the game's character to name it by.
        self.assertEqual(page.glyphs[0]["cells"][1], "'e'")
        self.assertEqual(len(page.glyphs[0]["cells"]), 4)
        reference, working = (picture(image) for image in page.glyphs[0]["images"])
        for drawn in (reference, working):
            self.assertEqual(drawn.size, (32, 64))
            small = drawn.convert("RGB").resize((8, 16), Image.NEAREST)
            self.assertEqual(small.resize((32, 64), Image.NEAREST).tobytes(), drawn.convert("RGB").tobytes(),
                             "each glyph pixel is a 4 x 4 square")
        self.assertNotEqual(reference.convert("RGB").tobytes(), working.convert("RGB").tobytes())
        # The working glyph is the one the window draws for an 'e' of a working line.
        row = next(row for row in page.rows if "e" in row["working"]["text"] and "control" not in row["classes"])
        offset = row["id"][1:]
        line = int(row["cells"][2])
        column = row["working"]["text"].index("e")
        x0, y0 = 100 + (9 + column) * 10, 10 + 18 * line
        window = self.render(int(row["cells"][1]), True).crop((x0, y0, x0 + 8, y0 + 16))
        self.assertEqual(working.convert("RGB").resize((8, 16), Image.NEAREST).tobytes(), window.tobytes(), offset)

    def test_self_contained_and_valid(self):
        self.report()
        html = self.read_text("r.html")
        page = ReportPage(html)
        self.assertTrue(page.addresses)
        for address in page.addresses:
            self.assertTrue(address.startswith(DATA_PNG) or address.startswith("#") or address == "data:,",
                            address[:60])
        self.assertFalse(page.tags & {"script", "iframe", "object", "embed", "base", "form"})
        # The style's only addresses are the fonts' strips, inside the file.
        urls = re.findall(r"url\(([^)]*)\)", page.style)
        self.assertEqual(len(urls), 2, "the reference and the working font's strips")
        for url in urls:
            self.assertTrue(url.startswith('"' + DATA_PNG), url[:60])
        self.assertEqual(page.style.count("url("), 2)
        self.assertNotIn("@import", page.style)
        tidy = subprocess.run(["tidy", "-q", "-e", "-utf8", self.path("r.html")], capture_output=True, text=True)
        self.assertEqual(tidy.returncode, 0, tidy.stderr)
        if "KESTOVAR_VERSION" in os.environ:
            self.assertIn(f"Written by kestovar-cli {os.environ['KESTOVAR_VERSION']}.", page.text)
        # Nothing of the moment it was written: the same images give the same bytes.
        self.assert_success(self.cli("report", "again.html"))
        self.assertEqual(self.read_bytes("again.html"), self.read_bytes("r.html"))

    def test_a_hostile_file_name_shows_as_itself(self):
        shutil.copyfile(self.path(WORKING_FILE), self.path(HOSTILE_NAME))
        self.assert_success(self.cli("--working", HOSTILE_NAME, "report", "r.html"))
        page = ReportPage(self.read_text("r.html"))
        self.assertNotIn("x", page.addresses)
        self.assertEqual(page.tags & {"script"}, set())
        self.assertTrue(all(a.startswith(("data:", "#")) for a in page.addresses))
        self.assertNotIn("<img src=x", self.read_text("r.html"))
        self.assertIn(HOSTILE_NAME, page.text, "the name shows as text")
        tidy = subprocess.run(["tidy", "-q", "-e", "-utf8", self.path("r.html")], capture_output=True, text=True)
        self.assertEqual(tidy.returncode, 0, tidy.stderr)

    def test_all_and_a_range(self):
        every = self.report("--all")
        lines = self.assert_success(self.cli("lines")).stdout.splitlines()
        self.assertEqual([row["id"] for row in every.rows], ["L" + line.split()[0] for line in lines])
        start, end = demo_lines()[2][0], demo_lines()[40][0]
        ranged = self.report("--from", f"{start:x}", "--to", f"0x{end:x}", name="range.html")
        diff = parse_diff(self.assert_success(self.cli("diff", "--from", f"{start:x}", "--to", f"{end:x}")).stdout)
        self.assertEqual([row["id"] for row in ranged.rows], [f"L{offset}" for offset, *_ in diff])
        stat = self.assert_success(self.cli("diff", "--stat", "--from", f"{start:x}", "--to", f"{end:x}")).stdout
        self.assertEqual(ranged.totals, stat.splitlines()[-1])

    def test_through_a_table_as_diff_reads_it(self):
        # The working image's table reads code 57 (the game's e) as "é" and
        # code 56 (d) as "de": lines holding them read otherwise, bytes untouched.
        self.assert_success(self.cli("table", "game.tbl"))
        table = self.read_text("game.tbl").replace("3900=e\n", "3900=\u00e9\n").replace("3800=d\n", "3800=de\n")
        self.write_text("es<b>.tbl", table)
        page = self.report_with("--table", "es<b>.tbl")
        diff = parse_diff(self.assert_success(self.cli("--table", "es<b>.tbl", "diff")).stdout)
        self.assertGreater(len(diff), len(parse_diff(self.assert_success(self.cli("diff")).stdout)))
        self.assertEqual([row["id"] for row in page.rows], [f"L{offset}" for offset, *_ in diff])
        for row, (offset, _, _, reference_text, working_text) in zip(page.rows, diff):
            self.assertEqual((row["reference"]["text"], row["working"]["text"]), (reference_text, working_text))
        self.assertTrue(any("\u00e9" in row["working"]["text"] for row in page.rows))
        stat = self.assert_success(self.cli("--table", "es<b>.tbl", "diff", "--stat")).stdout.splitlines()
        self.assertEqual(page.totals, stat[-1])
        self.assertIn("Working text read with the table es<b>.tbl.", page.text)
        # The redrawn glyph is named by what the table now says it is, beside the game's character.
        self.assertEqual(page.glyphs[0]["cells"][1:3], ["'e'", "'\u00e9'"])
        self.assertIn("now (es<b>.tbl)", page.text)

    def report_with(self, *global_options):
        self.assert_success(self.cli(*global_options, "report", "t.html"))
        return ReportPage(self.read_text("t.html"))

    def test_refusals(self):
        self.assert_usage_error(self.cli("report"), "missing argument")
        self.assert_usage_error(self.cli("report", "r.html", "--from", "9447"), "even")
        self.assert_failure(self.cli("report", WORKING_FILE), "is also an image")
        self.assert_working_unchanged()
        self.assert_failure(self.cli("--reference", "none.gba", "report", "r.html"), "none.gba")
        self.assertFalse(os.path.exists(self.path("r.html")))
