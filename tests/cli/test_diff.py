"""diff: the changed lines and --stat, checked against the lines and texts
worked out here."""

from cli_case import CliCase, demo_lines, line_units, to_translate, units_text


class DiffTest(CliCase):

    def changed(self, lines):
        return [(o, p, l, n) for o, p, l, n in to_translate(self.reference, lines)
                if self.reference[o:o + 2 * n] != self.working_before[o:o + 2 * n]]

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
        with_characters = to_translate(self.reference, lines)
        changed = self.changed(lines)
        out = self.assert_success(self.cli("diff", "--stat")).stdout.splitlines()
        total = len(with_characters)
        self.assertEqual(out[-1], f"{total} lines to translate, {len(changed)} changed, "
                                  f"{total - len(changed)} unchanged, {100 * len(changed) / total:.1f}% changed")
        rows = out[:-1]
        # A row for each ten pages holding a line to translate; the glyph
        # sheet's pages have none.
        groups = sorted({p // 10 for _, p, _, _ in with_characters})
        self.assertLess(len(groups), max(groups) + 1)
        self.assertEqual(len(rows), len(groups))
        for index, row in zip(groups, rows):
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
        self.assertTrue(stat.splitlines()[-1].startswith(f"4 lines to translate, {len(changed)} changed"))

    def test_all_counts_spaces_and_font_pixels_too(self):
        lines = demo_lines()
        every = [line for line in lines if line[3]]
        self.assertGreater(len(every), len(to_translate(self.reference, lines)))
        # A line of spaces changed in the working image shows only with --all.
        offset, _, _, length = next(line for line in every if not any(self.reference[line[0]:line[0] + 2 * line[3]]))
        working = bytearray(self.working_before)
        working[offset] = 0x36
        self.write_bytes("changed.gba", bytes(working))
        self.assertNotIn(f"{offset:07X}", self.assert_success(self.cli("--working", "changed.gba", "diff")).stdout)
        out = self.assert_success(self.cli("--working", "changed.gba", "diff", "--all")).stdout
        self.assertIn(f"{offset:07X}", out)
        stat = self.assert_success(self.cli("diff", "--stat", "--all")).stdout.splitlines()[-1]
        self.assertTrue(stat.startswith(f"{len(every)} lines to translate,"), stat)
