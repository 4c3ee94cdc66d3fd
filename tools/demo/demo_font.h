// The bitmaps of the demo font: one 8 x 16 glyph for each ROM character
// code, converted from a console font when the project is built.
#pragma once

#include "rom/char_table.h"

#include <cstdint>

constexpr int DemoFontGlyphCount = CharTableSize; // ROM character codes 0 to 92
constexpr int DemoFontGlyphRows = 16;

// Row r of the glyph for a code, top row first; bit 7 is the leftmost
// pixel, a set bit is ink. Written by demo-font-glyphs into the build tree.
extern const uint8_t DemoFontGlyphs[DemoFontGlyphCount][DemoFontGlyphRows];
