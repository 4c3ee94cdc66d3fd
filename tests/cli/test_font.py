"""font: the font sheet as a PNG out and a redrawn one back in, on real
files: the exported PNG read by PIL, copies saved by PIL and ImageMagick in
every colour type imported back, damaged files refused, and a redrawn glyph
drawn by kestovar-render in the working view."""

import os
import subprocess

from PIL import Image

from cli_case import CliCase, REFERENCE_FILE, WORKING_FILE, FIRST_PAGE_OFFSET, unit_at
import font_sheet as fs

RENDER = os.environ.get("KESTOVAR_RENDER", "kestovar-render")


class FontTest(CliCase):

    def setUp(self):
        super().setUp()
        fs.quiet_pil()
        # A working image whose sheet holds every colour index somewhere.
        working = bytearray(self.working_before)
        fs.seed_every_index(working)
        self.write_bytes(WORKING_FILE, bytes(working))
        self.working_before = bytes(working)

    def export(self, name="sheet.png", *options):
        self.assert_success(self.cli("font", "export", name, *options))
        return self.path(name)

    def test_export_is_the_sheet_by_index_with_the_font_palette(self):
        for options, image in (((), self.working_before), (("--reference",), self.reference)):
            with self.subTest(options=options):
                sheet = Image.open(self.export("sheet.png", *options))
                self.assertEqual((sheet.mode, sheet.size), ("P", (256, 128)))
                palette = sheet.getpalette()[:48]
                self.assertEqual(palette, [c for i in range(16) for c in fs.rgba_of(i)[:3]])
                self.assertEqual(sheet.info["transparency"][:16],
                                 bytes(0 if i in (0, 15) else 255 for i in range(16)))
                self.assertEqual(list(sheet.getdata()), fs.sheet_indices(image))
        # The seeded glyphs tell the two images apart.
        self.assertNotEqual(fs.sheet_indices(self.working_before), fs.sheet_indices(self.reference))
        self.assertEqual(self.read_bytes(REFERENCE_FILE), self.reference)

    def test_every_editor_copy_imports_without_a_change(self):
        # Each copy keeps the indices that a colour stands for more than once
        # (0/15, 1/2/14, 12/13) as the image holds them: no byte changes.
        files = fs.editor_copies(self.export(), self.path)
        files["exported"] = self.path("sheet.png")
        for name, path in sorted(files.items()):
            with self.subTest(file=name):
                result = self.assert_success(self.cli("font", "import", path))
                self.assertIn("font import: changed 0 glyphs", result.stderr)
                self.assert_working_unchanged()

    def test_redrawn_pixels_take_the_rules_indices(self):
        sheet = Image.open(self.export()).convert("RGBA")
        expected = bytearray(self.working_before)
        edits = [
            # (glyph, pixel k, colour, index it becomes)
            (0x64, 0, (64, 64, 64, 255), 3),
            (0xFA, 3, (248, 248, 248, 255), 1),   # held 3: the lowest of 1, 2 and 14
            (0xFA, 5, (232, 232, 232, 255), 12),  # held 5: the lowest of 12 and 13
            (0xFA, 6, (0, 0, 0, 0), 0),           # held 6: not drawn, the lowest of 0 and 15
            (0xFA, 7, (0, 0, 0, 255), 0),         # held 7: black is not drawn either
            (0xFA, 13, (232, 232, 232, 255), 13),  # held 13: kept
            (0xFB, 1, (248, 248, 248, 255), 14),  # held 14: kept
        ]
        for code, k, colour, index in edits:
            x, y = fs.glyph_pixel(code, k)
            sheet.putpixel((x, y), colour)
            fs.set_index(expected, x, y, index)
        sheet.save(self.path("redrawn.png"))

        # The same picture as the other colour types PIL writes: each reads the same.
        wide = Image.new("I;16", sheet.size)
        wide.putdata([v * 257 for v in sheet.convert("L").getdata()])
        copies = {"L": sheet.convert("L"), "LA": sheet.convert("LA"), "RGB": sheet.convert("RGB"), "I;16": wide}
        for mode, copy in copies.items():
            with self.subTest(mode=mode):
                copy.save(self.path("copy.png"))
                result = self.assert_success(self.cli("font", "import", "copy.png"))
                self.assertIn("font import: changed 2 glyphs: 0x64 0xFA", result.stderr)
                self.assertEqual(self.read_bytes(WORKING_FILE), bytes(expected))
                self.write_bytes(WORKING_FILE, self.working_before)
        result = self.assert_success(self.cli("font", "import", "redrawn.png"))
        self.assertEqual(result.stdout, "")
        self.assertIn("font import: changed 2 glyphs: 0x64 0xFA", result.stderr)
        self.assertEqual(self.read_bytes(WORKING_FILE), bytes(expected))
        self.assertEqual(self.read_bytes(REFERENCE_FILE), self.reference)
        self.assertFalse(os.path.exists(self.path(WORKING_FILE + ".saving")))

    def test_a_file_with_the_exported_palette_is_read_by_index(self):
        sheet = Image.open(self.export())
        x, y = fs.glyph_pixel(0xFA, 1)  # holds 1; 14 is the same grey
        sheet.putpixel((x, y), 14)
        sheet.save(self.path("by-index.png"), transparency=sheet.info["transparency"])
        expected = bytearray(self.working_before)
        fs.set_index(expected, x, y, 14)
        result = self.assert_success(self.cli("font", "import", "by-index.png"))
        self.assertIn("changed 1 glyph: 0xFA", result.stderr)
        self.assertEqual(self.read_bytes(WORKING_FILE), bytes(expected))

    def test_damaged_or_wrong_files_change_nothing(self):
        self.export()
        exported = self.read_bytes("sheet.png")
        bad_crc = bytearray(exported)
        bad_crc[-13] ^= 1  # the CRC of the last IDAT, before the 12 bytes of IEND
        Image.new("RGB", (300, 128)).save(self.path("wide.png"))
        files = {
            "text.png": (b"not a picture\n", "not a PNG file"),
            "truncated.png": (exported[:len(exported) // 2], "truncated"),
            "bad-crc.png": (bytes(bad_crc), "CRC error"),
            # Refused from the header alone: no pixel is decoded.
            "huge.png": (fs.png_header_only(100000, 100000), "the picture is 100000 x 100000 pixels"),
            "wide.png": (None, "the picture is 300 x 128 pixels; a font sheet is 256 x 128"),
        }
        for name, (data, message) in files.items():
            with self.subTest(file=name):
                if data is not None:
                    self.write_bytes(name, data)
                result = self.assert_failure(self.cli("font", "import", name), f"{name}: ", message,
                                             f"{WORKING_FILE} was not changed")
                self.assertNotIn("changed 0", result.stderr)
                self.assert_working_unchanged()
        self.assert_failure(self.cli("font", "import", "missing.png"), "missing.png")

    def test_pixels_of_other_colours_are_named_first_twenty_then_a_count(self):
        sheet = Image.open(self.export()).convert("RGBA")
        sheet.putpixel((9, 40), (10, 20, 30, 255))
        sheet.putpixel((10, 40), (64, 64, 64, 128))
        sheet.putpixel((11, 40), (100, 100, 100, 255))
        for k in range(23):
            sheet.putpixel(fs.glyph_pixel(0x80, k), (255, 0, 0, 255))
        sheet.save(self.path("colours.png"))
        result = self.assert_failure(
            self.cli("font", "import", "colours.png"),
            "colours.png: pixel x 9, y 40 (glyph 0x41) is #0A141E alpha 255: not grey",
            "colours.png: pixel x 10, y 40 (glyph 0x41) is #404040 alpha 128: partly transparent",
            "colours.png: pixel x 11, y 40 (glyph 0x41) is #646464 alpha 255: a grey the font does not use",
            "colours.png: 6 more pixels of colours the font does not have",
            f"26 pixels of colours the font does not have; {WORKING_FILE} was not changed")
        self.assertEqual(result.stderr.count("colours.png: pixel "), 20)
        self.assert_working_unchanged()

    def test_the_reference_is_never_written_and_options_belong_to_their_action(self):
        self.export()
        self.assert_failure(self.cli("--working", REFERENCE_FILE, "font", "import", "sheet.png"),
                            "is the reference image, which is never written")
        self.assertEqual(self.read_bytes(REFERENCE_FILE), self.reference)
        self.assert_usage_error(self.cli("font", "import", "sheet.png", "--reference"), "--reference")
        self.assert_usage_error(self.cli("font", "export", "sheet.png", "--dry-run"), "--dry-run")
        self.assert_usage_error(self.cli("font", "draw", "sheet.png"), "'draw' is not a subcommand: export or import")
        self.assert_usage_error(self.cli("font", "export"), "missing argument")
        self.assert_working_unchanged()

    def test_a_redrawn_glyph_shows_in_the_working_view(self):
        # The glyph of the first character of page 0, line 0 redrawn as a
        # pattern of four colours; the working view then draws exactly it.
        code = unit_at(self.working_before, FIRST_PAGE_OFFSET)
        self.assertLess(code, 256)
        pattern = [(k * 7 + k // 8) % 4 * 5 for k in range(128)]  # indices 0, 5, 10 and 15
        sheet = Image.open(self.export()).convert("RGBA")
        for k, index in enumerate(pattern):
            sheet.putpixel(fs.glyph_pixel(code, k), fs.rgba_of(index))
        sheet.save(self.path("redrawn.png"))
        self.assert_success(self.cli("font", "import", "redrawn.png"))

        out = self.path("page0.png")
        subprocess.run([RENDER, "--working", "--out", out], cwd=self.folder, check=True, capture_output=True,
                       timeout=60)
        page = Image.open(out).convert("RGB")
        # The line's first character is in column 9, after the offset and a colon;
        # cells are 10 x 18 pixels from (100, 10).
        left, top = 100 + 9 * 10, 10
        background = page.getpixel((left + 9, top))  # the gap between two cells is never drawn
        for k, index in enumerate(pattern):
            grey = fs.GREYS[index]
            with self.subTest(pixel=k):
                self.assertEqual(page.getpixel((left + k % 8, top + k // 8)),
                                 background if grey is None else (grey, grey, grey))

