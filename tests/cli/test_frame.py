"""The tool's frame as a user meets it: help, usage errors (exit 2),
failures naming the file and why (exit 1), results on stdout or in -o FILE."""

import os
import stat

from cli_case import REFERENCE_FILE, WORKING_FILE, CliCase

COMMANDS = ["lines", "find", "diff", "export", "import", "table"]


class HelpTest(CliCase):

    def test_tool_help_lists_every_command(self):
        for args in (["--help"], ["-h"]):
            with self.subTest(args=args):
                result = self.assert_success(self.cli(*args))
                self.assertTrue(result.stdout.startswith("usage: kestovar-cli"))
                for command in COMMANDS:
                    self.assertRegex(result.stdout, rf"\n  {command} ")
                self.assertEqual(result.stderr, "")

    def test_each_command_has_its_help(self):
        for command in COMMANDS:
            with self.subTest(command=command):
                result = self.assert_success(self.cli(command, "--help"))
                self.assertTrue(result.stdout.startswith(f"usage: kestovar-cli {command}"), result.stdout)


class VersionTest(CliCase):
    # The version the build set (project(... VERSION ...)), given by CTest.
    VERSION = os.environ.get("KESTOVAR_VERSION")

    def test_version_is_the_builds_and_wins_over_the_rest_of_the_line(self):
        self.assertRegex(self.VERSION or "", r"^\d+\.\d+\.\d+$", "KESTOVAR_VERSION is not set")
        for args in (["--version"], ["--version", "lines"], ["--working", "none.gba", "--version", "frobnicate"]):
            with self.subTest(args=args):
                result = self.assert_success(self.cli(*args))
                self.assertEqual(result.stdout, f"kestovar-cli {self.VERSION}\n")
                self.assertEqual(result.stderr, "")

    def test_help_names_the_option_and_the_version(self):
        result = self.assert_success(self.cli("--help"))
        self.assertIn(f"--version         the version of this program ({self.VERSION})", result.stdout)


class UsageErrorTest(CliCase):
    CASES = [
        ([], "no command given"),
        (["frobnicate"], "'frobnicate' is not a command"),
        (["--bogus", "lines"], "unknown option --bogus"),
        (["lines", "--bogus"], "unknown option --bogus"),
        (["--reference"], "--reference needs a value"),
        (["lines", "extra"], "unexpected argument 'extra'"),
        (["lines", "--working=x"], "--working takes no value"),
        (["--from", "94461", "lines"], "must be even"),
        (["lines", "--from", "0x94461"], "must be even"),
        (["lines", "--from", "-94460"], "not an offset"),
        (["lines", "--from", "-2"], "not an offset"),
        (["lines", "--to", "9446G"], "not an offset"),
        (["lines", "--to", "100000000"], "not an offset"),
        (["--from", "94500", "lines", "--to", "94460"], "lies after --to"),
    ]

    def test_each_is_exit_2_with_the_usage(self):
        for args, message in self.CASES:
            with self.subTest(args=args):
                self.assert_usage_error(self.cli(*args), message)


class ImageFailureTest(CliCase):

    def test_a_missing_image_is_named_with_the_folder_it_was_looked_for_in(self):
        os.mkdir(self.path("sub"))
        folder = os.path.realpath(self.folder)
        hint = "(--reference FILE and --working FILE name other images)"
        for args, name, where in ((["--working", "sub/hack.gba", "lines", "--working"], "sub/hack.gba",
                                   os.path.join(folder, "sub")),
                                  (["--reference", "nowhere/orig.gba", "lines"], "nowhere/orig.gba",
                                   os.path.join(folder, "nowhere"))):
            with self.subTest(args=args):
                self.assert_failure(self.cli(*args), f"{name}: No such file or directory in {where} {hint}")
        os.remove(self.path(REFERENCE_FILE))
        self.assert_failure(self.cli("lines"), f"{REFERENCE_FILE}: No such file or directory in {folder} {hint}")

    def test_the_images_can_be_named(self):
        os.rename(self.path(REFERENCE_FILE), self.path("orig.gba"))
        os.rename(self.path(WORKING_FILE), self.path("hack.gba"))
        default = self.cli("lines")
        self.assertEqual(default.returncode, 1)
        named = self.assert_success(self.cli("--reference", "orig.gba", "--working", "hack.gba", "lines",
                                             "--working"))
        self.assertIn("Lanterne", named.stdout)

    def test_a_folder_is_no_image(self):
        os.remove(self.path(WORKING_FILE))
        os.mkdir(self.path(WORKING_FILE))
        self.assert_failure(self.cli("lines", "--working"), f"{WORKING_FILE}:")

    def test_special_files_are_no_images(self):
        # A FIFO would block the read for good, and the save's move would
        # put a regular file in place of a device.
        os.remove(self.path(WORKING_FILE))
        os.mkfifo(self.path(WORKING_FILE))
        self.assert_failure(self.cli("lines", "--working"), f"{WORKING_FILE}: Not a regular file")
        self.assertTrue(stat.S_ISFIFO(os.stat(self.path(WORKING_FILE)).st_mode))

    def test_a_short_image_reads_as_zeros_after_it(self):
        self.write_bytes(REFERENCE_FILE, self.reference[:0x94470])
        result = self.assert_success(self.cli("lines"))
        # The eight units of the file, then spaces to the image end: one line.
        self.assertEqual(result.stdout.splitlines()[0][:9 + 8], "0094460  Chapter ")
        self.assertEqual(len(result.stdout.splitlines()), 1)


class OutputFileTest(CliCase):

    def test_o_writes_what_stdout_would_show(self):
        shown = self.assert_success(self.cli("lines")).stdout
        self.write_text("out.txt", "an earlier, longer file " * 100000)
        result = self.assert_success(self.cli("lines", "-o", "out.txt"))
        self.assertEqual(result.stdout, "")
        self.assertEqual(self.read_text("out.txt"), shown)
        self.assertFalse(os.path.exists(self.path("out.txt.saving")))

    def test_an_output_that_cannot_be_written_is_named(self):
        result = self.assert_failure(self.cli("lines", "-o", "no-such-folder/out.txt"), "no-such-folder/out.txt")
        self.assertEqual(len(result.stderr.splitlines()), 1)

    def test_an_output_that_is_no_regular_file_is_left_alone(self):
        os.mkfifo(self.path("out.fifo"))
        self.assert_failure(self.cli("lines", "-o", "out.fifo"), "out.fifo: Not a regular file")
        self.assertTrue(stat.S_ISFIFO(os.stat(self.path("out.fifo")).st_mode))
        self.assertFalse(os.path.exists(self.path("out.fifo.saving")))

    def test_a_read_only_output_is_left_alone(self):
        self.write_text("out.txt", "keep me")
        os.chmod(self.path("out.txt"), 0o444)
        self.assert_failure(self.cli("lines", "-o", "out.txt"), "out.txt")
        self.assertEqual(self.read_text("out.txt"), "keep me")
