"""report in kestovar-cli.exe, the build with the system's PNG codec, run
under Wine beside the native build with libpng on the same images: the same
document, picture for picture: the fonts' cell strips that the lines show and
the redrawn glyph's pictures (the two codecs may pack the same pixels into
other bytes, so each picture is compared by its decoded pixels), and every
line's cells and text, which the rest of the document names."""

import base64
import hashlib
import io
import re
import subprocess

from PIL import Image

from program_case import WORKING_FILE, ProgramCase, Tools
from wine_session import run_to_files

CLI_TIMEOUT = 120
DATA_PNG = re.compile(r"data:image/png;base64,([A-Za-z0-9+/=]+)")


def pixels_of_pictures(html):
    """The document with each PNG replaced by its size and a digest of its RGBA pixels."""
    def decoded(match):
        picture = Image.open(io.BytesIO(base64.b64decode(match[1], validate=True)))
        digest = hashlib.sha256(picture.convert("RGBA").tobytes()).hexdigest()
        return f"png:{picture.size[0]}x{picture.size[1]}:{digest}"
    return DATA_PNG.sub(decoded, html)


class ReportExeTest(ProgramCase):

    def setUp(self):
        super().setUp()
        self.write_demo_images()
        # A redrawn glyph, so the working font's pictures and the glyph section differ too.
        with open(self.path(WORKING_FILE), "r+b") as file:
            file.seek(0x7210C0 + 57 * 32)
            file.write(bytes(range(0x10, 0x30)))

    def test_the_exe_writes_the_native_document(self):
        exe = run_to_files(["wine", Tools.cli_exe, "report", "exe.html"], CLI_TIMEOUT, cwd=self.folder,
                           env=self.session.env())
        self.assertEqual(exe.returncode, 0, exe.stderr)
        subprocess.run([Tools.cli, "report", "native.html"], cwd=self.folder, check=True, timeout=CLI_TIMEOUT)
        with open(self.path("exe.html"), encoding="utf-8") as file:
            exe_html = file.read()
        with open(self.path("native.html"), encoding="utf-8") as file:
            native_html = file.read()
        self.assertEqual(len(DATA_PNG.findall(native_html)), 4, "two fonts' strips, the redrawn glyph's two")
        self.assertGreater(native_html.count('<div class="p n'), 90, "two line pictures a row")
        self.assertEqual(pixels_of_pictures(exe_html), pixels_of_pictures(native_html))
