"""playtest on the demo images: the cartridge's own program run in libmgba,
its screen compared with the message drawn here, on its own, from the
image's font sheet (as font export writes it) and the pointer table (as
pointers lists it)."""

import os
import random
import shutil
import struct

from PIL import Image

from cli_case import REFERENCE_FILE, WORKING_FILE, CliCase, demo_folder, units_text
from font_sheet import GREYS, quiet_pil

TABLE = "Kestovar.tbl"
BASE = 0x08000000
END_UNIT = 0xFFFF
CHARACTER_CODES = 93
COLUMNS, ROWS = 30, 10
WIDTH, HEIGHT = 240, 160
LONE_WORD = 0x8C344
CAT_MESSAGE = 8  # the first table's word for "Cat:" (the sixth message has no pointer)
CAT_PO = ('msgctxt "0094EB0"\nmsgid "Cat:"\nmsgstr "Gato:"\n\n'
          'msgctxt "0094EBC"\nmsgid "Mrrrow."\nmsgstr "Miau."\n')
# A letter of the second message ('o'), redrawn as a solid block.
BLOCK_CODE = 67


def console_colour(rgb):
    """The 15-bit colour a pixel stands for: the emulator widens 5 bits to 8 its own way."""
    return tuple(c >> 3 for c in rgb[:3])


def key_list(presses):
    return " ".join(f"{frame}:A" for frame in presses)


class PlaytestTest(CliCase):

    def setUp(self):
        super().setUp()
        quiet_pil()
        shutil.copyfile(os.path.join(demo_folder(), TABLE), self.path(TABLE))
        os.mkdir(self.path("shots"))

    def playtest(self, *args):
        return self.cli("playtest", "shots", *args)

    def shot(self, frame):
        return Image.open(self.path(f"shots/frame-{frame:06d}.png")).convert("RGB")

    def first_table(self):
        """(offset, words) of the pointer table at the lowest offset, as pointers lists it."""
        rows = [line.split() for line in self.assert_success(self.cli("--table", TABLE, "pointers")).stdout.splitlines()]
        tables = sorted(int(at, 16) for at, _, kind, *_ in rows if kind == "table")
        first = tables[0]
        count = 1
        while first + 4 * count in tables:
            count += 1
        return first, count

    def message_units(self, image, number):
        first, count = self.first_table()
        self.assertLess(number, count)
        offset = struct.unpack_from("<I", image, first + 4 * number)[0] - BASE
        units = []
        while offset + 1 < len(image) and (unit := image[offset] | image[offset + 1] << 8) != END_UNIT:
            units.append(unit)
            offset += 2
        return units

    def drawn(self, units, sheet, background):
        """The screen the engine must show: each run of characters from the
        first cell of a new row, going on at the next row after 30."""
        screen = Image.new("RGBA", (WIDTH, HEIGHT), background + (255,))
        row, column, in_line = -1, 0, False
        for unit in units:
            if unit >= CHARACTER_CODES:
                in_line = False
                continue
            if not in_line or column == COLUMNS:
                row, column, in_line = row + 1, 0, True
            if row >= ROWS:
                break
            glyph = sheet.crop(((unit % 32) * 8, (unit // 32) * 16, (unit % 32) * 8 + 8, (unit // 32) * 16 + 16))
            screen.alpha_composite(glyph, (column * 8, row * 16))
            column += 1
        return screen.convert("RGB")

    def background_of(self, shot):
        """The colour most of the screen shows, which no grey of the font is."""
        count, colour = max(shot.getcolors(WIDTH * HEIGHT))
        greys = {console_colour((g, g, g)) for g in GREYS if g is not None}
        self.assertNotIn(console_colour(colour), greys)
        self.assertGreater(count, WIDTH * HEIGHT // 2)
        return colour

    def sheet(self, *options):
        self.assert_success(self.cli("font", "export", "sheet.png", *options))
        return Image.open(self.path("sheet.png")).convert("RGBA")

    def assert_shows(self, frame, image, number, sheet):
        shot = self.shot(frame)
        self.assertEqual(shot.size, (WIDTH, HEIGHT))
        expected = self.drawn(self.message_units(image, number), sheet, self.background_of(shot))
        wrong = [(x, y) for y in range(HEIGHT) for x in range(WIDTH)
                 if console_colour(shot.getpixel((x, y))) != console_colour(expected.getpixel((x, y)))]
        self.assertEqual(wrong[:5], [], f"frame {frame} is not message {number}: {len(wrong)} pixels differ")

    def test_the_first_message_shows_within_60_frames_and_a_shows_the_next(self):
        result = self.assert_success(self.playtest("--keys", "60:A 120:A"))
        self.assertEqual(result.stdout.splitlines(),
                         [os.path.join("shots", f"frame-{f:06d}.png") for f in (60, 120, 180)])
        sheet = self.sheet()
        for number, frame in enumerate((60, 120, 180)):
            with self.subTest(frame=frame):
                self.assert_shows(frame, self.working_before, number, sheet)
        # The reference shows the English, which the working image translated.
        self.assert_success(self.playtest("--reference", "--shots", "60"))
        self.assert_shows(60, self.reference, 0, self.sheet("--reference"))
        self.assertNotEqual(self.message_units(self.reference, 0), self.message_units(self.working_before, 0))

    def shot_of(self, image, *args):
        """The one shot of a playtest of `image` with `args` (--keys, --shots)."""
        self.write_bytes("run.gba", image)
        result = self.assert_success(self.cli("--working", "run.gba", "playtest", "shots", *args))
        return Image.open(self.path(result.stdout.splitlines()[-1])).convert("RGB").tobytes()

    def test_a_redrawn_glyph_shows_in_the_game(self):
        self.assertIn(BLOCK_CODE, self.message_units(self.working_before, 1))
        before = self.shot_of(self.working_before, "--keys", "60:A", "--shots", "120")
        self.sheet()
        sheet = Image.open(self.path("sheet.png"))
        x0, y0 = (BLOCK_CODE % 32) * 8, (BLOCK_CODE // 32) * 16
        for y in range(y0 + 2, y0 + 14):
            for x in range(x0 + 1, x0 + 7):
                sheet.putpixel((x, y), 3)  # the shadow's grey
        sheet.save(self.path("redrawn.png"), transparency=sheet.info["transparency"])
        self.assertIn("changed 1 glyph", self.assert_success(self.cli("font", "import", "redrawn.png")).stderr)
        self.assert_success(self.playtest("--keys", "60:A", "--shots", "120"))
        self.assert_shows(120, self.read_bytes(WORKING_FILE), 1, self.sheet())
        self.assertNotEqual(self.shot(120).tobytes(), before)

    def test_a_relocated_message_shows_from_its_new_place(self):
        self.write_text("cat.po", CAT_PO)
        self.assert_success(self.cli("--table", TABLE, "import", "cat.po", "--relocate", "--not-pointer", "8C344"))
        working = self.read_bytes(WORKING_FILE)
        first, _ = self.first_table()
        moved = struct.unpack_from("<I", working, first + 4 * CAT_MESSAGE)[0] - BASE
        before = struct.unpack_from("<I", self.working_before, first + 4 * CAT_MESSAGE)[0] - BASE
        self.assertNotEqual(moved, before)
        self.assertTrue(units_text(self.message_units(working, CAT_MESSAGE)).startswith("Gato:"))
        presses = [60 + 20 * i for i in range(CAT_MESSAGE)]
        last = presses[-1] + 30
        self.assert_success(self.playtest("--keys", key_list(presses), "--shots", str(last)))
        self.assert_shows(last, working, CAT_MESSAGE, self.sheet())
        # The old place still holds "Cat:", which the game no longer shows.
        self.assertNotEqual(self.shot(last).tobytes(),
                            self.shot_of(self.working_before, "--keys", key_list(presses), "--shots", str(last)))
        # What a player gets, the shared patch applied to a fresh reference,
        # plays the same (libmgba's own patcher gives these bytes too: the
        # relocation unit tests).
        self.assert_success(self.cli("patch", "create", "cat.bps"))
        self.assert_success(self.cli("patch", "apply", "cat.bps", REFERENCE_FILE, "player.gba"))
        player = self.read_bytes("player.gba")
        self.assertEqual(player, working)
        self.assertEqual(self.shot_of(player, "--keys", key_list(presses), "--shots", str(last)),
                         self.shot(last).tobytes())

    def test_a_broken_pointer_or_broken_code_is_seen(self):
        first, _ = self.first_table()
        sheet = self.sheet()
        # A pointer broken to noise: the screen is no longer the message.
        broken = bytearray(self.working_before)
        struct.pack_into("<I", broken, first, 0x5A3C9E17)
        self.write_bytes(WORKING_FILE, bytes(broken))
        self.assert_success(self.playtest("--shots", "60"))
        with self.assertRaises(AssertionError):
            self.assert_shows(60, self.working_before, 0, sheet)
        # Code overwritten with garbage: the game stops, and playtest says where.
        garbage = bytearray(self.working_before)
        noise = random.Random(28)
        for at in range(0x100, 0x400):
            garbage[at] = noise.randrange(256)
        self.write_bytes(WORKING_FILE, bytes(garbage))
        self.assert_failure(self.playtest("--keys", "60:A"), "playtest: frame ", "the game stopped at 0x")
        # A program that hangs: a branch to itself where the start code begins.
        hung = bytearray(self.working_before)
        struct.pack_into("<I", hung, 0x100, 0xEAFFFFFE)
        self.write_bytes(WORKING_FILE, bytes(hung))
        result = self.playtest("--keys", "60:A", "--shots", "60 120")
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertIn("playtest: frame 120: the game stopped at 0x08000100: the screen did not change", result.stderr)
        self.assertEqual(len(result.stdout.splitlines()), 2, "the shots are kept")

    def test_a_bad_image_or_command_line_is_refused(self):
        cases = [
            # (what, bytes of the image, message)
            ("checksum", lambda b: b[:0xBD] + bytes([b[0xBD] ^ 1]) + b[0xBE:], "the cartridge header's checksum is"),
            ("fixed byte", lambda b: b[:0xB2] + b"\0" + b[0xB3:], "no cartridge header: byte 0xB2 is 0x00"),
            ("short", lambda b: b[:0x80], "128 bytes hold no cartridge header"),
        ]
        for what, damage, message in cases:
            with self.subTest(what=what):
                self.write_bytes("bad.gba", damage(self.working_before))
                self.assert_failure(self.cli("--working", "bad.gba", "playtest", "shots"), "bad.gba: " + message)
        self.assert_failure(self.cli("playtest", "nowhere"), "nowhere: no such folder")
        self.assert_failure(self.cli("--working", "missing.gba", "playtest", "shots"), "missing.gba")
        usage = [
            (("--keys", "60"), "give FRAME:BUTTON"),
            (("--keys", "60:X"), "the buttons are A B SELECT START"),
            (("--shots", "0"), "--shots 0: a frame is a number"),
            (("--shots", "60", "--frames", "59"), "comes after the run's end"),
        ]
        for args, message in usage:
            with self.subTest(args=args):
                self.assert_usage_error(self.playtest(*args), message)
        self.assertEqual(os.listdir(self.path("shots")), [])

    def test_a_shot_replaces_a_link_of_its_name_and_never_writes_through_it(self):
        # A link to a file outside DIR, and one to nothing: each is replaced by the shot.
        os.mkdir(self.path("outside"))
        self.write_bytes("outside/target.txt", b"not a picture\n")
        os.symlink("../outside/target.txt", self.path("shots/frame-000060.png"))
        os.symlink("../outside/missing.txt", self.path("shots/frame-000120.png"))
        self.assert_success(self.playtest("--shots", "60 120"))
        self.assertEqual(self.read_bytes("outside/target.txt"), b"not a picture\n")
        self.assertEqual(os.listdir(self.path("outside")), ["target.txt"])
        for frame in (60, 120):
            with self.subTest(frame=frame):
                path = self.path(f"shots/frame-{frame:06d}.png")
                self.assertFalse(os.path.islink(path), "the link is replaced by the shot")
                self.assertEqual(self.shot(frame).size, (WIDTH, HEIGHT))
        self.assertEqual(sorted(os.listdir(self.path("shots"))), ["frame-000060.png", "frame-000120.png"])
