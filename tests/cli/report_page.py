"""Reading a proof sheet back with Python's html.parser: its line rows, their
pictures and texts, the totals, the chart's bars and the redrawn glyphs, and
every address the document names. A line's picture is a box of background
layers, each the font's cell strip at a place and shifted to a cell, as the
style sheet and the box's style say; line_picture puts it together by those
rules, as a browser paints it."""

import base64
import io
import re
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
            self._row[self._version] = {"picture": None, "text": None, "notes": []}
        elif tag == "div" and self._version is not None:
            self._depth += 1
            if attrs.get("class", "").split()[:1] == ["p"]:
                self._row[self._version]["picture"] = attrs
            if attrs.get("class") in ("t", "note"):
                self._text = (attrs["class"], "")
        elif tag == "img" and self._row is not None and "images" in self._row:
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


    def picture_rule(self, selector):
        """The declarations of the style sheet's rule for `selector`, by name."""
        found = re.search(re.escape(selector) + r" \{ ([^}]*)\}", self.style)
        assert found, selector
        return dict(part.strip().split(": ", 1) for part in found[1].split(";") if part.strip())

    def strip(self, version):
        """The PIL image of the cell strip the lines of `version` show."""
        rule = re.search(r"\.lines " + ("\\.working " if version == "working" else "") +
                         r'\.p \{ --f: url\("data:image/png;base64,([A-Za-z0-9+/=]+)"\); \}', self.style)
        if rule is None and version == "working":
            return self.strip("reference")
        assert rule, version
        return Image.open(io.BytesIO(base64.b64decode(rule[1], validate=True))).convert("RGB")

    def line_picture(self, version, box):
        """A line's picture (the attributes of its box in `version`) at one
        pixel a font pixel, as a browser paints it: on black, the layers of
        its length's class, the first on top, each the strip scaled to the
        background size, set at its x place and shifted by its y place."""
        box_rule = self.picture_rule(".lines .p")
        classes = box["class"].split()
        length_rule = self.picture_rule("." + classes[1])
        assert box_rule["background-repeat"] == "no-repeat"
        strip = self.strip(version)
        size_x, size_y = (int(v.removesuffix("px")) for v in box_rule["background-size"].split())
        scale = size_x // strip.width
        assert (size_x, size_y) == (scale * strip.width, scale * strip.height), "the strip, scaled whole"
        em = int(box_rule["font-size"].removesuffix("px"))
        height = int(box_rule["height"].removesuffix("px"))
        width = int(length_rule["width"].removesuffix("px"))
        layers = length_rule["background-image"].split(", ")
        xs = [int(v.removesuffix("px")) for v in length_rule["background-position-x"].split(", ")]
        style = box["style"]
        assert style.startswith("background-position-y:"), style
        ys = [0 if v == "0" else int(float(v.removesuffix("em")) * em) for v in style.split(":", 1)[1].split(",")]
        assert len(layers) == len(xs) == len(ys) and set(layers) == {"var(--f)"}
        shown = Image.new("RGB", (width // scale, height // scale), box_rule["background-color"])
        for x, y in reversed(list(zip(xs, ys))):
            assert x % scale == 0 and y % scale == 0, "whole font pixels"
            shown.paste(strip, (x // scale, y // scale))
        return shown


def picture(image_attrs):
    """The PIL image of an <img> whose src is a data: URI of a PNG."""
    src = image_attrs["src"]
    assert src.startswith(DATA_PNG), src[:40]
    return Image.open(io.BytesIO(base64.b64decode(src[len(DATA_PNG):], validate=True)))
