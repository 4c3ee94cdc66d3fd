"""The help as a reader meets it: every command the tool's --help lists is
named in the README as `kestovar-cli COMMAND` and answers COMMAND --help; each
option a help lists is one the command line takes, and one it does not list is
refused. The help is made from the commands' declarations, so this holds the
declarations, the help and the README to one another."""

import os
import re

from cli_case import CliCase

README = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "README.md")
# "  -i, --ignore-case  ..." or "  --from OFFSET    ...": an option's line of a help.
OPTION_LINE = re.compile(r"^  (-[\w-]+)(?:, (--[\w-]+))?(?: (\S+))?  ", re.MULTILINE)
# "[--from OFFSET]" or "[--pointer AT]..." in a usage line.
USAGE_OPTION = re.compile(r"\[(-[\w-]+)(?: ([^\]]+))?\]")


def section(text, heading):
    """The lines of `text` after `heading` up to the next blank line."""
    return text.split(heading + "\n", 1)[1].split("\n\n", 1)[0]


def usage_forms(help_text):
    """[(words that choose the command, [(option, argument)])] of each usage
    line: ["patch", "create"] and its options, or ["lines"] and its."""
    usage = help_text.split("\n\n", 1)[0].replace("usage:", "", 1)
    forms = []
    for form in usage.split("kestovar-cli ")[1:]:
        words = form.split()
        chosen = words[:2] if len(words) > 1 and re.fullmatch(r"[a-z]+", words[1]) else words[:1]
        forms.append((chosen, USAGE_OPTION.findall(form)))
    return forms


def value_for(argument):
    return "94460" if argument == "OFFSET" else "x"


class HelpTest(CliCase):

    def tool_help(self):
        return self.assert_success(self.cli("--help")).stdout

    def commands(self):
        return [line.split()[0] for line in section(self.tool_help(), "Commands:").splitlines()]

    def test_every_command_is_in_the_readme_and_every_readme_command_is_one(self):
        with open(README, encoding="utf-8") as file:
            readme = file.read()
        commands = self.commands()
        self.assertGreater(len(commands), 10)
        for command in commands:
            with self.subTest(command=command):
                self.assertTrue(re.search(rf"kestovar-cli {command}\b", readme),
                                f"the README names no kestovar-cli {command}")
        for named in set(re.findall(r"kestovar-cli ([a-z][a-z-]*)", readme)):
            self.assertIn(named, commands, f"the README names kestovar-cli {named}, which --help does not list")

    def test_each_command_answers_its_help_with_its_usage(self):
        for command in self.commands():
            with self.subTest(command=command):
                result = self.assert_success(self.cli(command, "--help"))
                self.assertTrue(result.stdout.startswith(f"usage: kestovar-cli {command}"), result.stdout[:200])
                self.assertEqual(result.stderr, "")

    def test_every_option_a_help_lists_is_taken_and_no_other(self):
        for command in self.commands():
            help_text = self.assert_success(self.cli(command, "--help")).stdout
            # Each option line's names, by the name the usage gives.
            names = {}
            for short, long, _ in OPTION_LINE.findall(help_text):
                names[short] = [short] + ([long] if long else [])
            in_usage = set()
            for words, options in usage_forms(help_text):
                for option, argument in options:
                    in_usage.add(option)
                    for name in names.get(option, [option]):
                        args = [*words, name, *([value_for(argument)] if argument else []), "--help"]
                        with self.subTest(args=args):
                            result = self.assert_success(self.cli(*args))
                            self.assertTrue(result.stdout.startswith(f"usage: kestovar-cli {command}"))
                with self.subTest(words=words):
                    self.assert_usage_error(self.cli(*words, "--no-such-option", "--help"),
                                            "unknown option --no-such-option")
            with self.subTest(command=command):
                self.assertEqual(in_usage, set(names), "the usage and the option lines name other options")

    def test_every_option_before_the_command_is_taken(self):
        options = OPTION_LINE.findall(section(self.tool_help(), "Options before the command:"))
        self.assertGreater(len(options), 5)
        for short, long, argument in options:
            for name in [short] + ([long] if long else []):
                args = [name, *([value_for(argument)] if argument else []), "table", "--help"]
                with self.subTest(args=args):
                    self.assert_success(self.cli(*args))
        self.assert_usage_error(self.cli("--no-such-option", "table", "--help"), "unknown option --no-such-option")
