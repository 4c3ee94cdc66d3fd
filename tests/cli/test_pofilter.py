"""A fresh export as translate-toolkit's pofilter checks it: no end-whitespace
finding but where a working text really ends in fewer spaces than its
reference (export leaves out the padding that import adds)."""

import os
import re
import subprocess

from cli_case import REFERENCE_FILE, WORKING_FILE
from test_translation import TranslationCase

FINDING = re.compile(r'^# \(pofilter\) endwhitespace[^\n]*\n(?:#[^\n]*\n)*msgctxt "(\w+)"', re.MULTILINE)
SPACE, X = 0, 76  # the codes of ' ' and 'x'


def trailing_spaces(text):
    return len(text) - len(text.rstrip(" "))


class PofilterTest(TranslationCase):

    def test_end_whitespace_only_where_the_working_text_is_shorter_in_spaces(self):
        # The demo's translations are padded to their lines; one line more
        # whose reference ends in a space where its translation does not.
        padded = [line for line in self.changed_lines
                  if trailing_spaces(self.text(self.working_before, line)) > trailing_spaces(self.text(self.reference, line))]
        self.assertTrue(padded, "the demo has padded translations")
        offset, _, _, length = shorter = next(line for line in self.changed_lines if line not in padded)
        reference, working = bytearray(self.reference), bytearray(self.working_before)
        last = offset + 2 * length - 2
        reference[last:last + 2] = bytes([SPACE, 0])
        working[last:last + 2] = bytes([X, 0])
        self.write_bytes(REFERENCE_FILE, bytes(reference))
        self.write_bytes(WORKING_FILE, bytes(working))
        self.reference, self.working_before = bytes(reference), bytes(working)

        self.export("script.po")
        subprocess.run(["pofilter", "--progress=none", "--test=endwhitespace", self.path("script.po"),
                        self.path("findings.po")], check=True, capture_output=True)
        # pofilter writes no file when nothing is found.
        found = set(FINDING.findall(self.read_text("findings.po"))) if os.path.exists(self.path("findings.po")) \
            else set()
        expected = {f"{line[0]:07X}" for line in self.changed_lines
                    if trailing_spaces(self.text(self.working_before, line)) <
                    trailing_spaces(self.text(self.reference, line))}
        self.assertIn(f"{shorter[0]:07X}", expected)
        self.assertEqual(found, expected)
