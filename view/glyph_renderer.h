// The game's font drawn from the font sheet inside the shown image: one
// 8 x 16 glyph per 10 x 18 character cell, pixel by pixel, in fixed greys.
#pragma once

#include "rom/rom_image.h"
#include "view/pixel_target.h"

#include <cstdint>

constexpr int32_t CellWidth = 10;
constexpr int32_t CellHeight = 18;

// Client position of the top-left pixel of a page's cell (0, 0).
struct CellOrigin {
    int32_t x;
    int32_t y;
};
constexpr CellOrigin PageTextOrigin = {100, 10};

// Draws the glyph of `code`, read from `shown`, into cell (line, column):
// one Plot for each of its pixels that has a colour, row by row from the
// top, left to right. Codes outside 0..255 draw nothing, so no
// byte past the font sheet is read.
void DrawGlyph(PixelTarget& target, const RomImage& shown, int32_t line, int32_t column, int32_t code);

// The same glyph with its top-left pixel at (x0, y0) of `target`: for
// pictures of single lines and glyphs drawn outside the page.
void DrawGlyphAt(PixelTarget& target, const RomImage& shown, int32_t x0, int32_t y0, int32_t code);

// The character cells, half-open ranges of lines and columns, that reach
// into a client rectangle. Cells outside it cannot change what is on screen,
// so nothing is drawn for them.
struct CellArea {
    int32_t firstLine;
    int32_t endLine;
    int32_t firstColumn;
    int32_t endColumn;
};
CellArea CellsInside(const PixelRect& client);
