// The game's font drawn from the font sheet inside the shown image: one
// 8 x 16 glyph per 10 x 18 character cell, pixel by pixel, in fixed greys.
#pragma once

#include "platform/win32.h"

#include <cstdint>

// Byte offset of the font sheet in both images.
constexpr int32_t FontSheetBase = 0x7210C0;
// A tile is 8 x 8 pixels at 4 bits each; 32 tiles make one tile row.
constexpr int32_t TileBytes = 32;
constexpr int32_t TileRowBytes = 1024;
// A glyph row is the top tiles of its 32 glyphs, then their bottom tiles.
constexpr int32_t GlyphRowBytes = 2 * TileRowBytes;
constexpr int32_t GlyphsPerRow = 32;
// Glyph codes 0 to 255: the sheet is 8 glyph rows.
constexpr int32_t SheetGlyphCount = 256;
constexpr int32_t GlyphWidth = 8;
constexpr int32_t GlyphHeight = 16;
constexpr int32_t CellWidth = 10;
constexpr int32_t CellHeight = 18;

// Colour of each 4-bit colour index; indices 0 and 15 have none (CLR_INVALID)
// and leave the background showing.
extern const COLORREF FontPalette[16];

struct CellOrigin {
    int32_t x;
    int32_t y;
};
// Client position of the top-left pixel of cell (0, 0); set by PaintScriptPage.
extern CellOrigin TextOrigin;

// Offset of the top tile of the glyph for `code` (0..255); its bottom tile
// is TileRowBytes further on.
int32_t GlyphTileOffset(int32_t code);

// Draws the glyph of `code`, read from the shown image, into cell (line, column).
// Codes outside 0..255 draw nothing, so no byte past the font sheet is read.
void DrawGlyph(HDC hdc, int32_t line, int32_t column, int32_t code);

// Sets pixel (x, y) to the colour of `index`; indices without a colour do nothing.
void PutFontPixel(HDC hdc, int32_t x, int32_t y, int32_t index);

// The character cells, half-open ranges of lines and columns, that reach
// into a client rectangle with the current TextOrigin. Cells outside it
// cannot change what is on screen, so nothing is drawn for them.
struct CellArea {
    int32_t firstLine;
    int32_t endLine;
    int32_t firstColumn;
    int32_t endColumn;
};
CellArea CellsInside(const RECT& client);
