"""A fresh export as translate-toolkit's pofilter checks it: no end-whitespace
finding but where a working text really ends in fewer spaces than its
reference (export leaves out the padding that import adds)."""

import re
import subprocess
import unittest

from test_translation import TranslationCase

FINDING = re.compile(r'^# \(pofilter\) endwhitespace[^\n]*\n(?:#[^\n]*\n)*msgctxt "(\w+)"', re.MULTILINE)


def trailing_spaces(text):
    return len(text) - len(text.rstrip(" "))


class PofilterTest(TranslationCase):

    @unittest.skip("export still writes the padding import adds; on once export leaves it out")
    def test_end_whitespace_only_where_the_working_text_is_shorter_in_spaces(self):
        self.export("script.po")
        subprocess.run(["pofilter", "--progress=none", "--test=endwhitespace", self.path("script.po"),
                        self.path("findings.po")], check=True, capture_output=True)
        found = set(FINDING.findall(self.read_text("findings.po")))
        expected = {f"{line[0]:07X}" for line in self.changed_lines
                    if trailing_spaces(self.text(self.working_before, line)) <
                    trailing_spaces(self.text(self.reference, line))}
        self.assertEqual(found, expected)
