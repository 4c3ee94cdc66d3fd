"""The core speaks in values: what went wrong, with its facts, and the front
ends word it. A command-line option is the console's word, so no string of
the core's code names one ("--relocate", "--pointer AT")."""

import os
import re
import unittest

ROOT = os.path.abspath(os.environ.get("KESTOVAR_SOURCE", os.path.join(os.path.dirname(__file__), "..", "..")))

CORE = ("rom", "script", "translation", "patch", "view", "editor", "report", "png")
SOURCE_SUFFIXES = (".cpp", ".h")

# An option as the console spells it: two dashes and a word of at least two
# letters, not inside another word. (A CSS custom property such as "--f" in
# the report's style sheet is one letter.)
OPTION = re.compile(r"(?<![\w-])--[a-z][a-z0-9]+(?:-[a-z0-9]+)*")
LITERAL = re.compile(
    r'//[^\n]*'                          # a line comment
    r'|/\*.*?\*/'                        # a block comment
    r'|R"([^(\s]*)\((.*?)\)\1"'          # a raw string
    r'|"((?:[^"\\\n]|\\.)*)"'            # a string
    r"|'(?:[^'\\\n]|\\.)*'",             # a character
    re.DOTALL)


def string_literals(text):
    """(line, contents) of each string literal of C++ `text`, comments skipped."""
    for match in LITERAL.finditer(text):
        contents = match.group(2) if match.group(2) is not None else match.group(3)
        if contents is not None:
            yield text.count("\n", 0, match.start()) + 1, contents


def options_named(text):
    """(line, option) of each option named in a string literal of `text`."""
    return [(line, option) for line, contents in string_literals(text) for option in OPTION.findall(contents)]


def core_sources():
    for folder in CORE:
        for directory, _, names in os.walk(os.path.join(ROOT, folder)):
            for name in sorted(names):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.join(directory, name)


class CoreWordsTest(unittest.TestCase):
    def test_no_core_string_names_an_option(self):
        found = []
        for path in core_sources():
            with open(path, encoding="utf-8") as f:
                for line, option in options_named(f.read()):
                    found.append(f"{os.path.relpath(path, ROOT)}:{line}: {option}")
        self.assertEqual(found, [], "the core names options; a front end should word these:\n" + "\n".join(found))

    def test_an_option_is_found_in_a_string_and_only_there(self):
        cases = [
            ('return "free space is short; --free START-END gives more";', [(1, "--free")]),
            ('x = "a"\n  "(--take-file writes the file\'s text)";', [(2, "--take-file")]),
            ('s = R"(--not-pointer AT)";', [(1, "--not-pointer")]),
            ('s = "\\"--pointer\\" " + at;', [(1, "--pointer")]),
            ('// --relocate moves it\nint relocate = 1;', []),
            ('/* "--relocate" */ int a;', []),
            ('out += ".lines .p { --f: "; out += "var(--f)";', []),
            ('s = "a --- b, x--y, 10--20";', []),
            ("c = '\"'; s = \"--language\";", [(1, "--language")]),
        ]
        for text, expected in cases:
            with self.subTest(text=text):
                self.assertEqual(options_named(text), expected)


if __name__ == "__main__":
    unittest.main()
