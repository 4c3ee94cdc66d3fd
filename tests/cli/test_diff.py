"""diff: the changed lines and --stat, checked against the lines and texts
worked out here."""

from cli_case import CliCase, demo_lines, line_units, units_text


class DiffTest(CliCase):

    def changed(self, lines):
        return [(o, p, l, n) for o, p, l, n in lines
                if n and self.reference[o:o + 2 * n] != self.working_before[o:o + 2 * n]]

    def test_each_changed_line_with_page_line_and_both_texts(self):
        changed = self.changed(demo_lines())
        self.assertGreater(len(changed), 10, "the demo working image is a translation in progress")
        expected = "".join(
            f"{o:07X}  page {p} line {l}\n-{units_text(line_units(self.reference, o, n))}\n"
            f"+{units_text(line_units(self.working_before, o, n))}\n" for o, p, l, n in changed)
        self.assertEqual(self.assert_success(self.cli("diff")).stdout, expected)

    def test_no_difference_prints_nothing(self):
        result = self.assert_success(self.cli("--working", "Kestovar.gba", "diff"))
        self.assertEqual(result.stdout, "")

    def test_stat_totals_and_a_row_per_ten_pages(self):
        lines = demo_lines()
        with_characters = [line for line in lines if line[3]]
        changed = self.changed(lines)
        out = self.assert_success(self.cli("diff", "--stat")).stdout.splitlines()
        total = len(with_characters)
        self.assertEqual(out[-1], f"{total} lines with characters, {len(changed)} changed, "
                                  f"{total - len(changed)} unchanged, {100 * len(changed) / total:.1f}% changed")
        rows = out[:-1]
        last_page = max(p for _, p, _, _ in with_characters)
        self.assertEqual(len(rows), last_page // 10 + 1)
        for index, row in enumerate(rows):
            with self.subTest(row=row):
                in_row = [line for line in with_characters if line[1] // 10 == index]
                changed_in_row = [line for line in changed if line[1] // 10 == index]
                fields = row.split()
                self.assertEqual(fields[1], f"{index * 10}-{index * 10 + 9}")
                self.assertEqual((int(fields[3]), int(fields[5])), (len(in_row), len(changed_in_row)))
                bar = row[row.index("|", row.index("changed")) + 1:-1]
                self.assertEqual(len(bar), 40)
                marks = bar.count("+")
                self.assertEqual(marks > 0, bool(changed_in_row))
                self.assertAlmostEqual(marks / 40, len(changed_in_row) / len(in_row), delta=1 / 40 + 0.001)

    def test_from_and_to_limit_both_forms(self):
        lines = demo_lines()
        start, end = lines[2][0], lines[6][0]
        changed = self.changed(lines[2:6])
        out = self.assert_success(self.cli("diff", "--from", f"{start:x}", "--to", f"{end:x}")).stdout
        self.assertEqual([line.split()[0] for line in out.splitlines()[::3]], [f"{o:07X}" for o, *_ in changed])
        stat = self.assert_success(self.cli("--from", f"{start:x}", "--to", f"{end:x}", "diff", "--stat")).stdout
        self.assertTrue(stat.splitlines()[-1].startswith(f"4 lines with characters, {len(changed)} changed"))
