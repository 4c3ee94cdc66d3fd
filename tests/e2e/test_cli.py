"""kestovar-cli.exe as a translator on Windows uses it: run under Wine in the
same prefix, it prints what the native tool prints, makes the native tool's
patches byte for byte, and a PO file imported into the demo working image is
what the program's window then shows."""

import csv
import os
import subprocess
import unicodedata

from program_case import REFERENCE_FILE, WORKING_FILE, ProgramCase, Tools
from wine_session import run_to_files

CLI_TIMEOUT = 120
# A translation of page 0, line 0 of the demo script (30 characters there).
NEW_LINE_0 = "Chapitre 1: Une aube nouvelle"


class CliExeTest(ProgramCase):

    def setUp(self):
        super().setUp()
        self.write_demo_images()

    def cli_exe(self, *args):
        return run_to_files(["wine", Tools.cli_exe, *args], CLI_TIMEOUT, cwd=self.folder, env=self.session.env())

    def native_cli(self, *args, folder=None):
        return subprocess.run([Tools.cli, *args], cwd=folder or self.folder, capture_output=True,
                              timeout=CLI_TIMEOUT, check=True)

    def test_help_and_usage_errors_under_wine(self):
        result = self.cli_exe("--help")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(result.stdout.startswith(b"usage: kestovar-cli"), result.stdout[:200])
        result = self.cli_exe("lines", "--from", "94461")
        self.assertEqual(result.returncode, 2)
        self.assertIn(b"must be even", result.stderr)

    def test_an_output_is_never_an_image_in_other_letter_case(self):
        # Windows' file names are one file whatever the case of their
        # letters; the native tool on Linux writes such a name as a new file.
        before = {name: self.read_bytes(name) for name in (REFERENCE_FILE, WORKING_FILE)}
        files = sorted(os.listdir(self.folder))
        for args, image in ((["table", WORKING_FILE.lower()], WORKING_FILE),
                            (["lines", "-o", REFERENCE_FILE.upper()], REFERENCE_FILE),
                            (["font", "export", WORKING_FILE.upper()], WORKING_FILE)):
            with self.subTest(args=args):
                result = self.cli_exe(*args)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn(f"{args[-1]}: is also an image ({image}); the output needs a file of its own",
                              result.stderr.decode())
                self.assertEqual({name: self.read_bytes(name) for name in before}, before)
                self.assertEqual(sorted(os.listdir(self.folder)), files, "files after the refusal")

    def test_lines_diff_and_find_are_the_native_bytes(self):
        # A table file as a Windows editor saves one: a byte order mark, CRLF,
        # the accent codes redrawn as Spanish letters and letter groups.
        self.assertEqual(self.cli_exe("table", "game.tbl").returncode, 0)
        with open(self.path("game.tbl"), encoding="utf-8") as file:
            table = file.read().replace("5100=à", "5100=á").replace("5A00=ù", "5A00=en")
        with open(self.path("es.tbl"), "w", encoding="utf-8-sig", newline="\r\n") as file:
            file.write(table)
        # -i takes the other case from Windows' own case mapping, the native tool from utf8proc.
        for args in (["lines"], ["lines", "--working"], ["diff", "--stat"], ["find", "Quête"],
                     ["find", "-i", "QUÊTE"], ["find", "-i", "É"], ["find", "--lines", "-i", "tobin"],
                     ["--table", "es.tbl", "lines", "--working"], ["--table", "es.tbl", "diff"],
                     ["--table", "es.tbl", "find", "Gare á"], ["--table", "es.tbl", "find", "-i", "GARE Á"]):
            with self.subTest(args=args):
                result = self.cli_exe(*args)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(result.stdout, self.native_cli(*args).stdout)

    def test_decomposed_text_is_composed_by_windows(self):
        self.assertEqual(self.cli_exe("export", "script.po").returncode, 0)
        for name, text in (("nfd.po", unicodedata.normalize("NFD", "Chapitre 1: Déjà l'été")),
                           ("mark.po", "Chapitre 1: q\u0301")):
            self.write_po_with_line("script.po", "0094460", text, name)
        result = self.cli_exe("import", "mark.po")
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertIn(b"U+0301, a combining mark, composes with nothing before it", result.stderr)
        result = self.cli_exe("import", "nfd.po")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("0094460  Chapitre 1: Déjà l'été".encode(), self.native_cli("lines", "--working").stdout)

    def test_every_latin_letter_reads_and_encodes_as_natively(self):
        # Tables that together hold every letter of Latin-1 Supplement and
        # Latin Extended-A, 92 a table beside the space; a translation of
        # those letters, composed and decomposed: the exe's normalisation and
        # its judgement of combining marks come from Windows, the native
        # tool's from utf8proc, and both must say the same.
        letters = [chr(c) for c in range(0xA0, 0x180) if unicodedata.category(chr(c)).startswith("L")]
        self.assertEqual(len(letters), 193)
        self.assertEqual(self.native("export", "script.csv").returncode, 0)
        with open(self.path("script.csv"), encoding="utf-8-sig", newline="") as file:
            rows = list(csv.DictReader(file))
        for number, start in enumerate(range(0, len(letters), 92)):
            group = letters[start:start + 92]
            table = f"latin{number}.tbl"
            with open(self.path(table), "w", encoding="utf-8") as file:
                file.write("0000= \n" + "".join(f"{code:02X}00={letter}\n" for code, letter in enumerate(group, 1)))
            for form in ("NFC", "NFD"):
                translation = f"latin{number}-{form}.csv"
                self.write_csv_of_letters(rows, group, form, translation)
                for args in (["--table", table, "lines", "--working"],
                             ["--table", table, "import", "--dry-run", translation],
                             ["import", "--dry-run", translation]):
                    with self.subTest(args=args):
                        exe, native = self.cli_exe(*args), self.native(*args)
                        self.assertEqual(exe.returncode, native.returncode, exe.stderr)
                        self.assertEqual(exe.stdout, native.stdout)
                        self.assertEqual(exe.stderr.replace(b"\r\n", b"\n"), native.stderr)

    def write_csv_of_letters(self, rows, letters, form, name):
        """Writes `name`: the first exported rows translated as `letters` in
        normalization form `form`, as many to a line as it holds."""
        with open(self.path(name), "w", encoding="utf-8", newline="") as file:
            writer = csv.DictWriter(file, fieldnames=list(rows[0]))
            writer.writeheader()
            left = list(letters)
            for row in rows:
                if not left:
                    break
                take = min(len(left), int(row["max_length"]))
                writer.writerow(dict(row, working=unicodedata.normalize(form, "".join(left[:take]))))
                del left[:take]
            self.assertEqual(left, [])

    def native(self, *args):
        return subprocess.run([Tools.cli, *args], cwd=self.folder, capture_output=True, timeout=CLI_TIMEOUT)

    def test_imported_po_shows_in_the_window(self):
        # The working view of page 0 before the import, drawn from a copy.
        before = os.path.join(self.folder, "before")
        os.mkdir(before)
        subprocess.run([Tools.make_demo_images, before], check=True, capture_output=True, timeout=60)

        self.assertEqual(self.cli_exe("export", "script.po").returncode, 0)
        self.write_po_with_line("script.po", "0094460", NEW_LINE_0, "edited.po")
        result = self.cli_exe("import", "edited.po")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn(b"changed 1 line,", result.stderr)
        self.assertIn(f"0094460  {NEW_LINE_0} \n".encode(), self.native_cli("lines", "--working").stdout)

        self.start_program()
        window = self.wait_main_window()
        size = self.client_size()
        self.press(window, "Right")
        expected = self.expected_picture(0, True, size)
        self.assertNotEqual(expected, self.expected_picture(0, True, size, folder=before),
                            "the import changed what page 0 of the working view shows")
        self.assert_window_shows(expected, "working page 0 after the import")
        self.close_main_window()
        self.assertFalse(os.path.exists(self.path(WORKING_FILE + ".saving")))

    def test_patches_are_the_native_bytes_and_apply_under_wine(self):
        for name in ("demo.bps", "demo.ips"):
            with self.subTest(name):
                result = self.cli_exe("patch", "create", name)
                self.assertEqual(result.returncode, 0, result.stderr)
                made = self.read_bytes(name)
                os.rename(self.path(name), self.path("exe-" + name))
                self.native_cli("patch", "create", name)
                self.assertEqual(made, self.read_bytes(name), "the exe's patch is not the native one")
                result = self.cli_exe("patch", "apply", name, REFERENCE_FILE, "patched.gba")
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(self.read_bytes("patched.gba"), self.read_bytes(WORKING_FILE))
                os.remove(self.path("patched.gba"))
        # A patch applied to the image it already made, or to another image,
        # is refused, and no file is written.
        with open(self.path("other.gba"), "wb") as file:
            file.write(bytes(len(self.read_bytes(REFERENCE_FILE))))
        for image, message in ((WORKING_FILE, b"this image is already what this patch makes"),
                               ("other.gba", b"this patch is for another image")):
            with self.subTest(image=image):
                result = self.cli_exe("patch", "apply", "demo.bps", image, "wrong.gba")
                self.assertEqual(result.returncode, 1)
                self.assertIn(message, result.stderr)
                self.assertFalse(os.path.exists(self.path("wrong.gba")))
