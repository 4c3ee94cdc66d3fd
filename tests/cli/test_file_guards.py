"""What kestovar-cli refuses before it reads or writes a byte: an output
that would replace an input (either image, the table file, the project file
or the command's own input, by its name, through a link or as another name
of it) or another output of the same command, and an input file larger than its
kind may be (sparse files, so that they cost nothing). And a working image
behind a link whose target has a long name is saved through the link, one
whose own name is as long as a name may be saves, and a save refuses a lock
file that is a link, a FIFO or a folder, leaving it as it is."""

import hashlib
import os
import stat

from cli_case import REFERENCE_FILE, WORKING_FILE, CliCase, demo_lines
from translation_files import _entry, imported, set_msgstr

MiB = 1 << 20
# The caps, as the tool names them: (what, MiB).
IMAGE_CAP = 32
PNG_CAP = 16
TRANSLATION_CAP = 64
TABLE_CAP = 1
PATCH_END_CAP = 256
PATCH_CAP = 256 + 16


class GuardCase(CliCase):

    def digest(self):
        """{name: sha256, or the link's target} of everything in the folder."""
        names = {}
        for name in sorted(os.listdir(self.folder)):
            path = self.path(name)
            if os.path.islink(path):
                names[name] = "-> " + os.readlink(path)
            else:
                with open(path, "rb") as file:
                    names[name] = hashlib.sha256(file.read()).hexdigest()
        return names

    def assert_refused_leaving_all(self, args, *fragments):
        before = self.digest()
        self.assert_failure(self.cli(*args), *fragments)
        self.assertEqual(self.digest(), before, "the folder after the refusal")


class OutputOverInputTest(GuardCase):

    def setUp(self):
        super().setUp()
        self.assert_success(self.cli("table", "game.tbl"))
        self.assert_success(self.cli("patch", "create", "demo.bps"))
        os.symlink(WORKING_FILE, self.path("working-link.bps"))
        os.symlink(REFERENCE_FILE, self.path("reference-link.po"))
        os.link(self.path(WORKING_FILE), self.path("working-twin.png"))
        os.symlink("game.tbl", self.path("table-link.txt"))

    # Each command that writes a file, with OUT where its output goes.
    COMMANDS = [
        ("font", "export", "OUT"),
        ("table", "OUT"),
        ("export", "OUT", "--format", "po"),
        ("lines", "-o", "OUT"),
        ("diff", "-o", "OUT"),
        ("find", "lanterne", "-o", "OUT"),
        ("report", "OUT"),
        ("patch", "apply", "demo.bps", REFERENCE_FILE, "OUT"),
    ]
    # (OUT, what the message names it)
    OUTPUTS = [
        (WORKING_FILE, f"is also an image ({WORKING_FILE})"),
        (REFERENCE_FILE, f"is also an image ({REFERENCE_FILE})"),
        ("working-link.bps", f"is also an image ({WORKING_FILE})"),
        ("reference-link.po", f"is also an image ({REFERENCE_FILE})"),
        ("working-twin.png", f"is also an image ({WORKING_FILE})"),
        ("game.tbl", "is also the table file (game.tbl)"),
        ("table-link.txt", "is also the table file (game.tbl)"),
    ]

    def test_every_output_refuses_either_image_and_the_table_file(self):
        for command in self.COMMANDS:
            for out, named in self.OUTPUTS:
                args = ["--table", "game.tbl", *(out if arg == "OUT" else arg for arg in command)]
                with self.subTest(args=args):
                    if REFERENCE_FILE in named and "apply" in command:
                        named = f"is also an input ({REFERENCE_FILE})"
                    self.assert_refused_leaving_all(args, f"{out}: {named}; the output needs a file of its own")

    def test_patch_create_refuses_the_images_and_its_own_ends(self):
        self.write_bytes("a.bin", b"one")
        os.symlink("a.bin", self.path("a-link.ips"))
        for args, named in [(("patch", "create", "working-link.bps"), f"is also an input ({WORKING_FILE})"),
                            (("patch", "create", "working-link.bps", "--from", "a.bin", "--to", "a.bin"),
                             f"is also an image ({WORKING_FILE})"),
                            (("patch", "create", "a-link.ips", "--from", "a.bin"), "is also an input (a.bin)")]:
            with self.subTest(args=args):
                self.assert_refused_leaving_all(args, named)

    def test_an_output_refuses_the_commands_own_inputs_the_project_and_its_other_outputs(self):
        self.assert_success(self.cli("export", "es.po"))
        self.assert_success(self.cli("export", "es.csv"))
        self.assert_success(self.cli("font", "export", "sheet.png"))
        for args, named in [
                (("plan", "es.po", "-o", "es.po"), "es.po: is also an input (es.po)"),
                (("plan", "es.po", "--draw", "es.po"), "es.po: is also an input (es.po)"),
                (("codes", "es.csv", "-o", "es.csv"), "es.csv: is also an input (es.csv)"),
                (("plan", "es.po", "-o", "x.png", "--draw", "x.png"), "x.png: is also an output (x.png)"),
                (("plan", "es.po", "-o", "./x.png", "--draw", "x.png"), "x.png: is also an output (./x.png)"),
                (("plan", "es.po", "-o", "working-twin.png", "--draw", "x.png"), f"is also an image ({WORKING_FILE})"),
                (("import", "working-link.bps", "--format", "po"),
                 f"{WORKING_FILE}: is also an input (working-link.bps)"),
                (("font", "import", "working-twin.png"), f"{WORKING_FILE}: is also an input (working-twin.png)")]:
            with self.subTest(args=args):
                self.assert_refused_leaving_all(args, named)
        self.write_text("kestovar.toml", 'table = "game.tbl"\n')
        for args in (("lines", "-o", "kestovar.toml"), ("export", "kestovar.toml", "--format", "po"),
                     ("codes", "es.csv", "-o", "kestovar.toml")):
            with self.subTest(args=args):
                self.assert_refused_leaving_all(args, "kestovar.toml: is also the project file (kestovar.toml)")

    def test_other_names_are_written(self):
        self.assert_success(self.cli("--table", "game.tbl", "lines", "-o", "kestovar_hack.gba"))
        self.assertEqual(self.read_bytes(WORKING_FILE), self.working_before)
        self.assertTrue(self.read_text("kestovar_hack.gba").startswith("0094460"))


class InputSizeCapTest(GuardCase):

    def sparse(self, name, size):
        with open(self.path(name), "wb") as file:
            file.truncate(size)

    def test_every_input_over_its_cap_is_refused_unread(self):
        self.assert_success(self.cli("patch", "create", "demo.bps"))
        self.assert_success(self.cli("export", "script.po"))
        self.assert_success(self.cli("table", "game.tbl"))
        cases = [
            # (file, size, command, what may hold how many MiB)
            (WORKING_FILE, IMAGE_CAP * MiB + 1, ("lines", "--working"), "an image", IMAGE_CAP),
            (REFERENCE_FILE, IMAGE_CAP * MiB + 2, ("diff",), "an image", IMAGE_CAP),
            ("big.png", PNG_CAP * MiB + 1, ("font", "import", "big.png"), "a PNG", PNG_CAP),
            ("big.po", TRANSLATION_CAP * MiB + 1, ("import", "big.po"), "a translation file", TRANSLATION_CAP),
            ("big.csv", 2 ** 31, ("import", "big.csv", "--dry-run"), "a translation file", TRANSLATION_CAP),
            ("big.tbl", TABLE_CAP * MiB + 1, ("--table", "big.tbl", "lines"), "a table file", TABLE_CAP),
            ("big.bps", PATCH_CAP * MiB + 1, ("patch", "info", "big.bps"), "a patch", PATCH_CAP),
            ("big.ips", 2 ** 31, ("patch", "apply", "big.ips", REFERENCE_FILE, "out.gba"), "a patch", PATCH_CAP),
            ("big.bin", PATCH_END_CAP * MiB + 1, ("patch", "create", "new.bps", "--from", "big.bin"),
             "a file to patch", PATCH_END_CAP),
            ("big.gba", 2 ** 31, ("patch", "apply", "demo.bps", "big.gba", "out.gba"), "a file to patch",
             PATCH_END_CAP),
        ]
        for name, size, args, what, cap in cases:
            with self.subTest(args=args):
                kept = self.read_bytes(name) if os.path.exists(self.path(name)) else None
                self.sparse(name, size)
                self.assert_refused_leaving_all(
                    args, f"{name}: {size} bytes, more than {what} may hold ({cap} MiB, {cap * MiB} bytes); "
                    "it was not read")
                if kept is None:
                    os.remove(self.path(name))
                else:
                    self.write_bytes(name, kept)
        self.assertFalse(os.path.exists(self.path("out.gba")))
        self.assertFalse(os.path.exists(self.path("new.bps")))

    def test_files_at_their_cap_are_read(self):
        # A working image of the largest cartridge, its bytes beyond the
        # image kept by the save.
        self.sparse("big.gba", IMAGE_CAP * MiB)
        with open(self.path("big.gba"), "r+b") as file:
            file.write(self.working_before)
            file.seek(IMAGE_CAP * MiB - 1)
            file.write(b"\x5a")
        line = next(line for line in demo_lines() if line[3] >= 12)
        self.assert_success(self.cli("export", "script.po"))
        po = self.read_text("script.po")
        self.write_text("one.po", po[:po.index("\n\n") + 2] + _entry(set_msgstr(po, line[0], "Cap"), line[0]).group(0))
        self.assert_success(self.cli("--working", "big.gba", "import", "one.po"))
        saved = self.read_bytes("big.gba")
        self.assertEqual(len(saved), IMAGE_CAP * MiB)
        self.assertEqual(saved[:len(self.working_before)], imported(self.working_before, line[0], line[3], "Cap"))
        self.assertEqual(saved[-1:], b"\x5a")


def import_one_line(case, *options):
    """Imports one translated line into the working image, which saves it;
    returns the run and the image the save should give."""
    line = next(line for line in demo_lines() if line[3] >= 12)
    case.assert_success(case.cli(*options, "export", "script.po"))
    po = case.read_text("script.po")
    case.write_text("one.po", po[:po.index("\n\n") + 2] + _entry(set_msgstr(po, line[0], "Long"), line[0]).group(0))
    return case.cli(*options, "import", "one.po"), imported(case.working_before, line[0], line[3], "Long")


class LongLinkTargetTest(CliCase):

    def test_a_working_image_behind_a_long_link_is_saved_through_it(self):
        # Folders of 200-letter names: the target's full name is longer than
        # 1,024 bytes (and any fixed buffer of that size).
        deep = self.folder
        for letter in "abcdefg":
            deep = os.path.join(deep, letter * 200)
            os.mkdir(deep)
        target = os.path.join(deep, "translation.gba")
        self.assertGreater(len(target), 1024)
        os.rename(self.path(WORKING_FILE), target)
        os.symlink(target, self.path(WORKING_FILE))
        result, expected = import_one_line(self)
        self.assert_success(result)
        self.assertTrue(os.path.islink(self.path(WORKING_FILE)), "the link after the save")
        self.assertEqual(os.readlink(self.path(WORKING_FILE)), target)
        with open(target, "rb") as file:
            self.assertEqual(file.read(), expected)
        self.assertEqual(sorted(os.listdir(deep)), ["translation.gba"], "files beside the target")


class SaveLockFileTest(CliCase):

    def test_a_link_a_fifo_or_a_folder_at_the_lock_file_is_refused_and_left(self):
        lock = self.path(WORKING_FILE + ".lock")
        outside = self.path("outside.txt")
        cases = [
            ("a link", lambda: os.symlink(outside, lock), "is a symbolic link", os.path.islink),
            ("a FIFO", lambda: os.mkfifo(lock), "is a FIFO", lambda p: stat.S_ISFIFO(os.lstat(p).st_mode)),
            ("a folder", lambda: os.mkdir(lock), "is a folder", os.path.isdir),
        ]
        for what, make, says, still in cases:
            with self.subTest(what):
                make()
                result, _ = import_one_line(self)
                self.assert_failure(result, WORKING_FILE + ".lock " + says)
                self.assert_working_unchanged()
                self.assertTrue(still(lock), "the lock file's name is left as it was")
                self.assertFalse(os.path.lexists(outside), "the link was followed")
                if what == "a folder":
                    os.rmdir(lock)
                else:
                    os.remove(lock)


class LongWorkingNameTest(CliCase):

    def test_a_working_file_with_a_name_of_249_to_255_bytes_saves(self):
        for length in (249, 250, 252, 255):
            with self.subTest(length=length):
                name = "w" * (length - 4) + ".gba"
                with open(self.path(WORKING_FILE), "rb") as file:
                    self.write_bytes(name, file.read())
                result, expected = import_one_line(self, "--working", name)
                self.assert_success(result)
                self.assertEqual(self.read_bytes(name), expected)
                beside = [n for n in os.listdir(self.folder) if n.startswith("w" * 200) and n != name]
                self.assertEqual(beside, [], "files left beside the working file")
                os.remove(self.path(name))
