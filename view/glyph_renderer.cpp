/*
 * Copies the coloured pixels of a font glyph to a target and works out which character cells a
 * client rectangle touches. One short pass per glyph, with no state kept between calls.
 */
#include "view/glyph_renderer.h"

#include "rom/rom_layout.h"
#include "view/font_palette.h"
#include "view/glyph_tiles.h"

#include <algorithm>

void DrawGlyphAt(PixelTarget& target, const RomImage& shown, int32_t x0, int32_t y0, int32_t code)
{
    ForEachGlyphPixel(shown, code, [&target, x0, y0](int32_t x, int32_t y, uint8_t index) {
        // Indices without a colour are skipped, not painted, so what the target already holds
        // there stays.
        if (FontPalette[index] != NoColour)
            target.Plot(x0 + x, y0 + y, FontPalette[index]);
    });
}

void DrawGlyph(PixelTarget& target, const RomImage& shown, int32_t line, int32_t column, int32_t code)
{
    DrawGlyphAt(target, shown, PageTextOrigin.x + column * CellWidth, PageTextOrigin.y + line * CellHeight, code);
}

// The cells k >= 0 whose span [origin + k * size, origin + (k + 1) * size)
// overlaps [low, high), as a half-open range (empty when first >= end).
static void CellSpan(int32_t origin, int32_t size, int32_t low, int32_t high, int32_t* first, int32_t* end)
{
    // Cell k ends after low only when k * size > from, hence the + 1. With origin 100, size 10 and
    // low 120, from is 10 and the first cell is 2, as cell 1 ends at 120, excluded.
    int64_t from = (static_cast<int64_t>(low) - origin - size);
    int64_t firstCell = from < 0 ? 0 : from / size + 1;
    int64_t reach = static_cast<int64_t>(high) - origin;
    // Rounds up so that a partly covered cell counts: high 125 gives reach 25 and end cell 3.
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
