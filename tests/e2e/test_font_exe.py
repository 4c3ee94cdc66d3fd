"""font export and font import in kestovar-cli.exe, the build with the
system's PNG codec, run under Wine beside the native build with libpng: the
same sheet out, and for each PNG an editor writes, a redrawn one or a damaged
one, the same exit status and the same working image bytes."""

import os
import shutil
import subprocess
import sys

from PIL import Image

from program_case import WORKING_FILE, ProgramCase, Tools
from wine_session import run_to_files

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "cli"))
import font_sheet as fs  # noqa: E402

CLI_TIMEOUT = 120


class FontExeTest(ProgramCase):

    def setUp(self):
        super().setUp()
        fs.quiet_pil()
        self.write_demo_images()
        working = bytearray(self.read_bytes(WORKING_FILE))
        fs.seed_every_index(working)
        self.seeded = bytes(working)
        # Each build works in its own folder on its own copy of the images.
        self.builds = {}
        for build in ("native", "exe"):
            folder = self.path(build)
            os.mkdir(folder)
            for name in os.listdir(self.folder):
                if name.endswith(".gba"):
                    shutil.copyfile(self.path(name), os.path.join(folder, name))
            self.builds[build] = folder
        self.reset_working()

    def reset_working(self):
        for folder in self.builds.values():
            with open(os.path.join(folder, WORKING_FILE), "wb") as file:
                file.write(self.seeded)

    def run_build(self, build, *args):
        """(exit status, stderr text with CRLF read as LF) of one build run in its folder."""
        command = ["wine", Tools.cli_exe, *args] if build == "exe" else [Tools.cli, *args]
        result = run_to_files(command, CLI_TIMEOUT, cwd=self.builds[build],
                              env=self.session.env() if build == "exe" else None)
        return result.returncode, result.stderr.decode("utf-8").replace("\r\n", "\n").replace("\r", "\n")

    def working_of(self, build):
        with open(os.path.join(self.builds[build], WORKING_FILE), "rb") as file:
            return file.read()

    def test_export_gives_the_same_sheet(self):
        for options in ((), ("--reference",)):
            with self.subTest(options=options):
                sheets = {}
                for build in self.builds:
                    status, errors = self.run_build(build, "font", "export", "sheet.png", *options)
                    self.assertEqual(status, 0, errors)
                    sheets[build] = Image.open(os.path.join(self.builds[build], "sheet.png"))
                    sheets[build].load()
                native, exe = sheets["native"], sheets["exe"]
                self.assertEqual((exe.mode, exe.size), ("P", (256, 128)))
                self.assertEqual(list(exe.getdata()), list(native.getdata()))
                self.assertEqual(exe.getpalette()[:48], native.getpalette()[:48])
                self.assertEqual(exe.info["transparency"][:16], native.info["transparency"][:16])
        self.assertEqual(list(sheets["exe"].getdata()), fs.sheet_indices(self.read_bytes("Kestovar.gba")))

    def sample_files(self):
        """{name: bytes}: editor copies of the sheet, redrawn ones, damaged ones."""
        exported = self.path("sheet.png")
        subprocess.run([Tools.cli, "--working", os.path.join(self.builds["native"], WORKING_FILE), "font",
                        "export", exported], check=True, capture_output=True, timeout=CLI_TIMEOUT)
        paths = fs.editor_copies(exported, self.path)
        paths["exported"] = exported

        redrawn = Image.open(exported).convert("RGBA")
        for code, k, colour in ((0x64, 0, (64, 64, 64, 255)), (0xFA, 3, (248, 248, 248, 255)),
                                (0xFA, 5, (232, 232, 232, 255)), (0xFA, 6, (0, 0, 0, 0))):
            redrawn.putpixel(fs.glyph_pixel(code, k), colour)
        paths["redrawn-rgba"] = self.path("redrawn-rgba.png")
        redrawn.save(paths["redrawn-rgba"])
        by_index = Image.open(exported)
        by_index.putpixel(fs.glyph_pixel(0xFA, 1), 14)
        paths["redrawn-by-index"] = self.path("redrawn-by-index.png")
        by_index.save(paths["redrawn-by-index"], transparency=by_index.info["transparency"])
        # A transparent colour that is one of the font's greys: its pixels are
        # not drawn, in both builds.
        grey = Image.open(exported).convert("L")
        paths["pil-L-key64"] = self.path("pil-L-key64.png")
        grey.save(paths["pil-L-key64"], transparency=64)
        paths["pil-RGB-key64"] = self.path("pil-RGB-key64.png")
        grey.convert("RGB").save(paths["pil-RGB-key64"], transparency=(64, 64, 64))
        colours = Image.open(exported).convert("RGBA")
        for k in range(25):
            colours.putpixel(fs.glyph_pixel(0x80, k), (k * 10, 0, 0, 255 - k))
        paths["colours"] = self.path("colours.png")
        colours.save(paths["colours"])

        files = {}
        for name, path in paths.items():
            with open(path, "rb") as file:
                files[name] = file.read()
        bad_crc = bytearray(files["exported"])
        bad_crc[-13] ^= 1
        files["bad-crc"] = bytes(bad_crc)
        files["truncated"] = files["exported"][:len(files["exported"]) // 2]
        files["huge"] = fs.png_header_only(100000, 100000)
        files["text"] = b"not a picture\n"
        # Grey of 4 and 1 bits: mostly greys the font lacks, named with their
        # colours, which show how each build widens the samples.
        files["grey4"] = fs.raw_png(256, 128, 4, 0, [bytes(((2 * i + y) % 16) << 4 | (2 * i + 1 + y) % 16
                                                         for i in range(128)) for y in range(128)])
        # The same key in 16-bit grey (64 * 257 + 1, which rounds to 64 too:
        # only that exact sample is transparent) and in 2-bit grey (1 = 85,
        # a grey the font lacks unless transparent).
        samples = [(64 * 257 + x % 2).to_bytes(2, "big") for x in range(256)]
        wide = [b"".join(samples) for _ in range(128)]
        files["grey16-key"] = fs.raw_png(256, 128, 16, 0, wide, trns=(64 * 257 + 1).to_bytes(2, "big"))
        files["grey2-key"] = fs.raw_png(256, 128, 2, 0, [bytes([0x44] * 64) for _ in range(128)], trns=b"\0\1")
        files["grey1"] = fs.raw_png(256, 128, 1, 0, [bytes(0x55 if y % 3 else 0 for _ in range(32))
                                                     for y in range(128)])
        return files

    def test_import_gives_the_same_bytes(self):
        for name, data in sorted(self.sample_files().items()):
            with self.subTest(file=name):
                self.reset_working()
                results = {}
                for build, folder in self.builds.items():
                    with open(os.path.join(folder, "in.png"), "wb") as file:
                        file.write(data)
                    results[build] = self.run_build(build, "font", "import", "in.png")
                native, exe = results["native"], results["exe"]
                self.assertEqual(exe[0], native[0], f"native: {native[1]}\nexe: {exe[1]}")
                self.assertEqual(self.working_of("exe"), self.working_of("native"))
                if name.startswith("redrawn"):
                    self.assertNotEqual(self.working_of("exe"), self.seeded, "the redrawn glyphs were not written")
                if native[0] == 0 or name in ("colours", "grey4", "grey1"):
                    # The same summary, naming the same glyphs; or the same
                    # pixels named, with the same colours.
                    self.assertEqual(exe[1], native[1])
                else:
                    # Damaged files: each build says it in its codec's words.
                    self.assertEqual(self.working_of("exe"), self.seeded)
                    self.assertIn(f"{WORKING_FILE} was not changed", exe[1])
