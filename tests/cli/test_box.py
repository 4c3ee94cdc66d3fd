"""import and diff measuring the messages it changes in the project's box, on the demo
images: an overflow is an error naming the rows, a row ending inside a word a
warning that --wrap mends, once."""
import os
import shutil
import unittest
from html.parser import HTMLParser

from cli_case import CliCase, WORKING_FILE, demo_folder
from report_page import ReportPage

TABLE = "Kestovar.tbl"
BOX = "box = { cells = 30, rows = 10 }\n"


class BoxSection(HTMLParser):
    """The proof sheet's messages as the box shows them: for each message id,
    its heading and its rows, each (past the box, picture attributes)."""

    def __init__(self, html):
        super().__init__(convert_charrefs=True)
        self.messages = {}
        self._message = None
        self._heading = False
        self.feed(html)

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        classes = attrs.get("class", "").split()
        if tag == "div" and "message" in classes:
            self._message = {"heading": "", "rows": []}
            self.messages[attrs["id"]] = self._message
        elif tag == "h3" and self._message is not None:
            self._heading = True
        elif tag == "div" and "row" in classes and self._message is not None:
            self._message["rows"].append(["past" in classes, None])
        elif tag == "div" and classes[:1] == ["p"] and self._message is not None:
            self._message["rows"][-1][1] = attrs

    def handle_endtag(self, tag):
        if tag == "h3":
            self._heading = False

    def handle_data(self, data):
        if self._heading:
            self._message["heading"] += data


def po(translation):
    return 'msgctxt "0094ECC"\nmsgid "The cat ignores you completely."\nmsgstr "' + translation + '"\n'


class BoxTest(CliCase):
    def setUp(self):
        super().setUp()
        shutil.copyfile(os.path.join(demo_folder(), TABLE), self.path(TABLE))
        self.write_text("kestovar.toml", 'table = "' + TABLE + '"\n' + BOX)

    def imported(self, translation, *options):
        self.write_text("cat.po", po(translation))
        return self.cli("import", "cat.po", "--relocate", "--not-pointer", "8C344", *options)

    def assert_wrapped_once(self, text, wrapped):
        """The cat's line reads `wrapped` in the working image, and a second --wrap changes no byte."""
        lines = self.assert_success(self.cli("lines", "--working", "--from", "94ECC", "--to", "94ECE"))
        self.assertEqual(lines.stdout, "0094ECC  " + wrapped + "\n")
        once = self.read_bytes(WORKING_FILE)
        again = self.assert_success(self.imported(text, "--wrap"))
        self.assertIn("changed 0 lines", again.stderr)
        self.assertEqual(self.read_bytes(WORKING_FILE), once)

    def test_init_writes_the_demos_box(self):
        os.remove(self.path("kestovar.toml"))
        self.assert_success(self.cli("init"))
        self.assertIn("\n" + BOX, self.read_text("kestovar.toml"))

    def test_an_overflow_is_an_error_unless_allowed(self):
        long = " ".join(["Mieze"] * 60)
        self.assert_failure(self.imported(long),
                            "cat.po:3: 0094ECC: message 0094EB0 takes 14 rows; the box shows 10 (30 cells a row)",
                            "1 error")
        self.assert_working_unchanged()
        allowed = self.assert_success(self.imported(long, "--allow-overflow"))
        self.assertIn("warning: 0094ECC: message 0094EB0 takes 14 rows", allowed.stderr)
        # diff measures what the image holds: the lines still listed, exit 1.
        diff = self.cli("diff")
        self.assertEqual(diff.returncode, 1, diff.stderr)
        self.assertIn("+" + long + "\n", diff.stdout)
        self.assertIn("diff: 0094ECC: message 0094EB0 takes 14 rows; the box shows 10 (30 cells a row)", diff.stderr)
        self.assertIn("diff: warning: 0094ECC: message 0094EB0 takes 14 rows",
                      self.assert_success(self.cli("diff", "--allow-overflow")).stderr)
        self.assertNotIn("0094EB0", self.assert_success(self.cli("diff", "--to", "94EB0")).stderr,
                         "the message is not among the lines taken")
        # Without a box nothing is measured.
        self.write_text("kestovar.toml", 'table = "' + TABLE + '"\n')
        self.assertNotIn("rows", self.assert_success(self.imported(long + " x")).stderr)
        self.assertNotIn("0094EB0", self.assert_success(self.cli("diff")).stderr)
        self.assert_failure(self.imported(long, "--wrap"), "import --wrap: the project file gives no box")

    def test_a_word_across_a_rows_end_is_a_warning_that_wrap_mends_once(self):
        text = "Die Mieze beachtet dich gar nicht."
        warned = self.assert_success(self.imported(text))
        self.assertIn('cat.po:3: warning: 0094ECC: message 0094EB0 wraps inside "nicht" (row 4)', warned.stderr)
        self.assertIn('diff: warning: 0094ECC: message 0094EB0 wraps inside "nicht" (row 4)',
                      self.assert_success(self.cli("diff")).stderr)
        self.assert_success(self.cli("report", "warned.html"))
        warned_page = ReportPage(self.read_text("warned.html"))
        row = next(r for r in warned_page.rows if r["id"] == "L0094ECC")
        self.assertIn("box", row["classes"])
        self.assertEqual(row["cells"][4], "~", "a row ending inside a word; the message fits")
        self.assertIn('wraps inside "nicht"', BoxSection(self.read_text("warned.html")).messages["M0094EB0"]["heading"])
        wrapped = self.assert_success(self.imported(text, "--wrap"))
        self.assertNotIn("wraps inside", wrapped.stderr)
        self.assertIn("changed 1 line", wrapped.stderr)
        self.assert_wrapped_once(text, "Die Mieze beachtet dich gar   nicht.")
        self.assertNotIn("message 0094EB0", self.assert_success(self.cli("diff")).stderr)
        self.assert_success(self.cli("report", "mended.html"))
        mended = next(r for r in ReportPage(self.read_text("mended.html")).rows if r["id"] == "L0094ECC")
        self.assertNotIn("box", mended["classes"])
        self.assertEqual(mended["cells"][4], "")

    def test_wrap_grows_a_line_whose_message_can_move(self):
        # As long as the line (no spare length); its second row starts inside "absolut".
        text = "Die Mieze beachtet dich absolut"
        warned = self.assert_success(self.imported(text)).stderr
        self.assertIn('wraps inside "absolut" (row 4)', warned)
        self.assertNotIn("moved the message", warned)
        # Without --relocate the line keeps its length: nothing to mend.
        self.write_text("cat.po", po(text))
        kept = self.assert_success(self.cli("import", "cat.po", "--wrap"))
        self.assertIn('wraps inside "absolut"', kept.stderr)
        # Nor where the message cannot move after all: a lone word names it, undecided.
        waiting = self.assert_success(self.cli("import", "cat.po", "--relocate", "--wrap"))
        self.assertIn('wraps inside "absolut"', waiting.stderr)
        self.assertNotIn("moved the message", waiting.stderr)
        wrapped = self.assert_success(self.imported(text, "--wrap"))
        self.assertNotIn("wraps inside", wrapped.stderr)
        self.assertIn("moved the message 0094EB0", wrapped.stderr)
        self.assert_wrapped_once(text, "Die Mieze beachtet dich       absolut")

    def test_the_proof_sheet_draws_the_message_as_the_box_shows_it(self):
        long = " ".join(["Mieze"] * 60)
        self.assert_success(self.imported(long, "--allow-overflow"))
        self.assert_success(self.cli("report", "proof.html"))
        html = self.read_text("proof.html")
        page = ReportPage(html)
        row = next(r for r in page.rows if r["id"] == "L0094ECC")
        self.assertIn("box", row["classes"])
        self.assertIn("\u25bc", row["cells"][4], "the mark of an overflowing message")
        self.assertIn('href="#M0094EB0"', html)
        self.assertRegex(html, r'<p id="box">The game\'s box: 30 cells a row, 10 rows\. Of \d+ changed messages?, '
                               r'1 overflow it and \d+ have a row ending inside a word\.</p>')
        message = BoxSection(html).messages["M0094EB0"]
        self.assertIn("message 0094EB0: 14 rows (the reference's 4), 4 past the box", message["heading"])
        self.assertEqual([past for past, _ in message["rows"]], [False] * 10 + [True] * 4)
        # Each row is drawn as the line's own picture is, 30 cells of it in
        # turn (as far as that picture goes: it stops at 256 codes).
        line = page.line_picture("working", row["working"]["picture"])
        cell = page.line_picture("working", message["rows"][2][1]).width // 30
        for k in range(line.width // cell // 30):
            drawn = page.line_picture("working", message["rows"][2 + k][1])
            first = 30 * k * cell
            self.assertEqual(drawn.tobytes(), line.crop((first, 0, first + drawn.width, line.height)).tobytes(),
                             f"row {3 + k}")
        self.assertEqual(message["rows"][13][1]["class"].split()[1], "n29")
        # Without a box the sheet measures nothing.
        self.write_text("kestovar.toml", 'table = "' + TABLE + '"\n')
        self.assert_success(self.cli("report", "plain.html"))
        plain = self.read_text("plain.html")
        self.assertNotIn('id="box"', plain)
        self.assertNotIn('id="messages"', plain)


if __name__ == "__main__":
    unittest.main()
