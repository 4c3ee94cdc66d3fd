#include "view/glyph_renderer.h"

#include "rom/rom_layout.h"
#include "view/font_palette.h"

#include <algorithm>

// Sets pixel (x, y) to the colour of `index`; indices without a colour set nothing.
static void PutFontPixel(PixelTarget& target, int32_t x, int32_t y, int32_t index)
{
    if (FontPalette[index] == NoColour)
        return;
    target.Plot(x, y, FontPalette[index]);
}

// One 8 x 8 tile: 8 rows of 4 bytes, the low nibble of each byte the left pixel.
static void DrawTile(PixelTarget& target, const RomImage& source, int32_t tile, int32_t x0, int32_t y0)
{
    for (int32_t row = 0; row < TileSide; ++row) {
        for (int32_t j = 0; j < TileRowStride; ++j) {
            uint8_t b = source.bytes[tile + TileRowStride * row + j];
            PutFontPixel(target, x0 + 2 * j, y0 + row, b & 0x0F);
            PutFontPixel(target, x0 + 2 * j + 1, y0 + row, b >> 4);
        }
    }
}

void DrawGlyphAt(PixelTarget& target, const RomImage& shown, int32_t x0, int32_t y0, int32_t code)
{
    if (code < 0 || code >= SheetGlyphCount)
        return;
    int32_t top = GlyphTileOffset(code);
    DrawTile(target, shown, top, x0, y0);
    DrawTile(target, shown, top + TileRowBytes, x0, y0 + TileSide);
}

void DrawGlyph(PixelTarget& target, const RomImage& shown, int32_t line, int32_t column, int32_t code)
{
    DrawGlyphAt(target, shown, PageTextOrigin.x + column * CellWidth, PageTextOrigin.y + line * CellHeight, code);
}

// The cells k >= 0 whose span [origin + k * size, origin + (k + 1) * size)
// overlaps [low, high), as a half-open range (empty when first >= end).
static void CellSpan(int32_t origin, int32_t size, int32_t low, int32_t high, int32_t* first, int32_t* end)
{
    int64_t from = (static_cast<int64_t>(low) - origin - size);
    int64_t firstCell = from < 0 ? 0 : from / size + 1;
    int64_t reach = static_cast<int64_t>(high) - origin;
    int64_t endCell = reach <= 0 ? 0 : (reach + size - 1) / size;
    *first = static_cast<int32_t>(std::min<int64_t>(firstCell, INT32_MAX));
    *end = static_cast<int32_t>(std::min<int64_t>(std::max(endCell, firstCell), INT32_MAX));
}

CellArea CellsInside(const PixelRect& client)
{
    CellArea area;
    CellSpan(PageTextOrigin.y, CellHeight, client.top, client.bottom, &area.firstLine, &area.endLine);
    CellSpan(PageTextOrigin.x, CellWidth, client.left, client.right, &area.firstColumn, &area.endColumn);
    return area;
}
