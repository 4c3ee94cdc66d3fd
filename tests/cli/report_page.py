"""Reading a proof sheet back with Python's html.parser: its line rows, their
pictures and texts, the totals, the chart's bars and the redrawn glyphs, and
every address the document names."""

import base64
import io
from html.parser import HTMLParser

from PIL import Image

from cli_case import FONT_SHEET_BASE

DATA_PNG = "data:image/png;base64,"


def glyph_offsets(code):
    """The offsets of the 32 bytes of each of the glyph's two tiles."""
    top = FONT_SHEET_BASE + (code % 32) * 32 + (code // 32) * 2048
    return list(range(top, top + 32)) + list(range(top + 1024, top + 1056))


def redraw_glyph(image, code):
    """Changes every byte of the glyph of `code` in `image` (a bytearray)."""
    for i, offset in enumerate(glyph_offsets(code)):
        image[offset] ^= 0x11 * (1 + i % 5)


class ReportPage(HTMLParser):

    def __init__(self, html):
        super().__init__(convert_charrefs=True)
        self.rows = []          # line rows: {id, classes, cells, reference, working}
        self.glyphs = []        # glyph rows: {id, cells, images}
        self.totals = None
        self.bar_titles = []
        self.bar_heights = []   # the height of each bar's changed part, of 100
        self.addresses = []     # every src and href
        self.tags = set()
        self.style = ""
        self.text = ""          # every text of the document, references resolved
        self._row = None
        self._version = None    # "reference" or "working" inside a line row
        self._text = None       # the text being collected, and where it goes
        self._depth = 0         # divs open inside the version
        self._in_bar = False
        self.feed(html)
        self.close()

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        self.tags.add(tag)
        for name in ("src", "href"):
            if name in attrs:
                self.addresses.append(attrs[name])
        row_id = attrs.get("id", "")
        if tag == "tr" and row_id.startswith("L"):
            self._row = {"id": row_id, "classes": attrs.get("class", "").split(), "cells": [],
                         "reference": None, "working": None}
            self.rows.append(self._row)
        elif tag == "tr" and row_id.startswith("G"):
            self._row = {"id": row_id, "cells": [], "images": []}
            self.glyphs.append(self._row)
        elif tag == "td" and self._row is not None:
            self._row["cells"].append("")
            self._text = ("cell", "")
        elif tag == "div" and self._version is None and self._row is not None \
                and attrs.get("class") in ("reference", "working"):
            self._version = attrs["class"]
            self._depth = 1
            self._row[self._version] = {"image": None, "text": None, "notes": []}
        elif tag == "div" and self._version is not None:
            self._depth += 1
            if attrs.get("class") in ("t", "note"):
                self._text = (attrs["class"], "")
        elif tag == "img" and self._row is not None:
            if self._version is not None:
                self._row[self._version]["image"] = attrs
            elif "images" in self._row:
                self._row["images"].append(attrs)
        elif tag == "p" and row_id == "totals":
            self._text = ("totals", "")
        elif tag == "g":
            self._in_bar = True
        elif tag == "rect" and self._in_bar and attrs.get("class") == "done":
            self.bar_heights.append(int(attrs["height"]))
        elif tag == "title" and self._in_bar:
            self._text = ("bar", "")

    def handle_endtag(self, tag):
        if tag == "tr":
            self._row = None
        elif tag == "td" and self._row is not None and self._text and self._text[0] == "cell":
            self._row["cells"][-1] = self._text[1]
            self._text = None
        elif tag == "div" and self._version is not None:
            if self._text and self._text[0] in ("t", "note"):
                kind, text = self._text
                if kind == "t":
                    self._row[self._version]["text"] = text
                else:
                    self._row[self._version]["notes"].append(text)
                self._text = ("cell", "")
            self._depth -= 1
            if self._depth == 0:
                self._version = None
        elif tag == "p" and self._text and self._text[0] == "totals":
            self.totals = self._text[1]
            self._text = None
        elif tag == "title" and self._text and self._text[0] == "bar":
            self.bar_titles.append(self._text[1])
            self._text = None
        elif tag == "g":
            self._in_bar = False

    def handle_data(self, data):
        self.text += data
        if self._text is not None:
            self._text = (self._text[0], self._text[1] + data)
        if self.lasttag == "style":
            self.style += data


def picture(image_attrs):
    """The PIL image of an <img> whose src is a data: URI of a PNG."""
    src = image_attrs["src"]
    assert src.startswith(DATA_PNG), src[:40]
    return Image.open(io.BytesIO(base64.b64decode(src[len(DATA_PNG):], validate=True)))
