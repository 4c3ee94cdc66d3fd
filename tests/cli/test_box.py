"""import and diff measuring the messages it changes in the project's box, on the demo
images: an overflow is an error naming the rows, a row ending inside a word a
warning that --wrap mends, once."""
import os
import shutil
import unittest

from cli_case import CliCase, WORKING_FILE, demo_folder

TABLE = "Kestovar.tbl"
BOX = "box = { cells = 30, rows = 10 }\n"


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

    def test_a_word_across_a_rows_end_is_a_warning_that_wrap_mends_once(self):
        text = "Die Mieze beachtet dich gar nicht."
        warned = self.assert_success(self.imported(text))
        self.assertIn('cat.po:3: warning: 0094ECC: message 0094EB0 wraps inside "nicht" (row 4)', warned.stderr)
        self.assertIn('diff: warning: 0094ECC: message 0094EB0 wraps inside "nicht" (row 4)',
                      self.assert_success(self.cli("diff")).stderr)
        wrapped = self.assert_success(self.imported(text, "--wrap"))
        self.assertNotIn("wraps inside", wrapped.stderr)
        self.assertIn("changed 1 line", wrapped.stderr)
        lines = self.assert_success(self.cli("lines", "--working", "--from", "94ECC", "--to", "94ECE"))
        self.assertEqual(lines.stdout, "0094ECC  Die Mieze beachtet dich gar   nicht.\n")
        once = self.read_bytes(WORKING_FILE)
        again = self.assert_success(self.imported(text, "--wrap"))
        self.assertIn("changed 0 lines", again.stderr)
        self.assertEqual(self.read_bytes(WORKING_FILE), once)
        self.assertNotIn("message 0094EB0", self.assert_success(self.cli("diff")).stderr)


if __name__ == "__main__":
    unittest.main()
