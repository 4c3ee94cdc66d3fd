"""The font sheet of an image as the tests know it on their own: where each
pixel's 4-bit colour index lies, the font's greys, and PNGs of the sheet in
the colour types image editors write (by PIL and ImageMagick)."""

import struct
import subprocess
import warnings
import zlib

from PIL import Image

from cli_case import FONT_SHEET_BASE
from pictures import PNG_SIGNATURE, png_chunk


def quiet_pil():
    """Leaves out PIL's advice on palette files with transparency, given for
    every sheet converted to RGBA: that conversion is what the tests mean to
    do. Called in setUp, where unittest's own warning filters are in force."""
    warnings.filterwarnings("ignore", "Palette images with Transparency", UserWarning)


SHEET_WIDTH, SHEET_HEIGHT = 256, 128
# The grey of each colour index; None: not drawn (0 and 15).
GREYS = [None, 248, 248, 64, 72, 88, 136, 184, 208, 96, 160, 216, 232, 232, 248, None]


def code_at(x, y):
    return (y // 16) * 32 + x // 8


def nibble_at(x, y):
    """(byte offset, high nibble?) of sheet pixel (x, y): glyph rows 0-7 in
    the top tile, 8-15 in the bottom one 1024 bytes on; the low nibble is the
    left pixel."""
    code, row = code_at(x, y), y % 16
    offset = FONT_SHEET_BASE + (code % 32) * 32 + (code // 32) * 2048 + (row // 8) * 1024 + (row % 8) * 4 + (x % 8) // 2
    return offset, x % 2 == 1


def index_at(image, x, y):
    offset, high = nibble_at(x, y)
    return image[offset] >> 4 if high else image[offset] & 0x0F


def set_index(image, x, y, index):
    offset, high = nibble_at(x, y)
    image[offset] = (image[offset] & 0x0F) | index << 4 if high else (image[offset] & 0xF0) | index


def sheet_indices(image):
    return [index_at(image, x, y) for y in range(SHEET_HEIGHT) for x in range(SHEET_WIDTH)]


def glyph_pixel(code, k):
    """(x, y) of pixel k (0..127, row by row) of the glyph of `code`."""
    return (code % 32) * 8 + k % 8, (code // 32) * 16 + k // 8


def seed_every_index(image):
    """Glyph 0xFA holds index k % 16 at its pixel k and glyph 0xFB index
    15 - k % 16, so that every colour a grey or transparency stands for more
    than once is held somewhere."""
    for k in range(128):
        set_index(image, *glyph_pixel(0xFA, k), k % 16)
        set_index(image, *glyph_pixel(0xFB, k), 15 - k % 16)


def rgba_of(index):
    grey = GREYS[index]
    return (0, 0, 0, 0) if grey is None else (grey, grey, grey, 255)


def png_header_only(width, height):
    """A PNG whose header declares width x height over a few bytes of data."""
    return (PNG_SIGNATURE + png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            png_chunk(b"IDAT", zlib.compress(b"\0" * 5)) + png_chunk(b"IEND", b""))


def raw_png(width, height, depth, colour_type, rows, trns=None):
    """A PNG of the given scanlines (without their filter bytes), for
    colour types and depths the editors here do not write; `trns` the data
    of a tRNS chunk."""
    data = zlib.compress(b"".join(b"\0" + row for row in rows))
    header = struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, 0)
    key = png_chunk(b"tRNS", trns) if trns is not None else b""
    return PNG_SIGNATURE + png_chunk(b"IHDR", header) + key + png_chunk(b"IDAT", data) + png_chunk(b"IEND", b"")


def editor_copies(exported, folder_path):
    """The exported sheet saved as image editors save it: {name: path}, each
    a different colour type or depth. 16-bit samples are g * 257 + 100, which
    rounds to g and shows a swapped byte order."""
    sheet = Image.open(exported)
    rgba = sheet.convert("RGBA")
    grey = sheet.convert("L")
    files = {}

    def save(name, image, **options):
        files[name] = folder_path(name + ".png")
        image.save(files[name], **options)

    save("pil-L", grey)
    save("pil-LA", rgba.convert("LA"))
    save("pil-RGB", rgba.convert("RGB"))
    save("pil-RGBA", rgba)
    wide = Image.new("I;16", grey.size)
    wide.putdata([v * 257 + 100 for v in grey.getdata()])
    save("pil-I16", wide)
    # A palette of the same greys in reverse order, with its own transparency:
    # not the exported palette, so it is read by colour.
    reversed_palette = Image.new("P", sheet.size)
    reversed_palette.putpalette([c for i in reversed(range(16)) for c in rgba_of(i)[:3]])
    reversed_palette.putdata([15 - i for i in sheet.getdata()])
    save("pil-P-other", reversed_palette, transparency=bytes(0 if GREYS[15 - i] is None else 255 for i in range(16)))
    for name, kind in (("im-PNG24", "PNG24"), ("im-PNG32", "PNG32"), ("im-PNG48", "PNG48"), ("im-PNG64", "PNG64")):
        files[name] = folder_path(name + ".png")
        subprocess.run(["convert", exported, "-depth", "16" if kind in ("PNG48", "PNG64") else "8",
                        *(["-evaluate", "add", "100"] if kind in ("PNG48", "PNG64") else []),
                        f"{kind}:{files[name]}"], check=True, capture_output=True, timeout=60)
    files["im-interlaced"] = folder_path("im-interlaced.png")
    subprocess.run(["convert", exported, "-interlace", "PNG", f"PNG32:{files['im-interlaced']}"], check=True,
                   capture_output=True, timeout=60)
    files["im-gray"] = folder_path("im-gray.png")
    subprocess.run(["convert", exported, "-background", "black", "-flatten", "-colorspace", "Gray",
                    files["im-gray"]], check=True, capture_output=True, timeout=60)
    return files
