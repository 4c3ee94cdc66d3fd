#include "view/glyph_renderer.h"

#include "view/view_state.h"

#include <algorithm>

const COLORREF FontPalette[16] = {
    CLR_INVALID, 0xF8F8F8, 0xF8F8F8, 0x404040, 0x484848, 0x585858, 0x888888, 0xB8B8B8,
    0xD0D0D0,    0x606060, 0xA0A0A0, 0xD8D8D8, 0xE8E8E8, 0xE8E8E8, 0xF8F8F8, CLR_INVALID,
};

CellOrigin TextOrigin = {0, 0};

int32_t GlyphTileOffset(int32_t code)
{
    return FontSheetBase + (code % GlyphsPerRow) * TileBytes + (code / GlyphsPerRow) * GlyphRowBytes;
}

// One 8 x 8 tile: 8 rows of 4 bytes, the low nibble of each byte the left pixel.
static void DrawTile(HDC hdc, const RomImage& source, int32_t tile, int32_t x0, int32_t y0)
{
    for (int32_t row = 0; row < 8; ++row) {
        for (int32_t j = 0; j < 4; ++j) {
            uint8_t b = source.bytes[tile + 4 * row + j];
            PutFontPixel(hdc, x0 + 2 * j, y0 + row, b & 0x0F);
            PutFontPixel(hdc, x0 + 2 * j + 1, y0 + row, b >> 4);
        }
    }
}

void DrawGlyph(HDC hdc, int32_t line, int32_t column, int32_t code)
{
    if (code < 0 || code >= SheetGlyphCount)
        return;
    const RomImage& source = ShownImage();
    int32_t top = GlyphTileOffset(code);
    int32_t x0 = TextOrigin.x + column * CellWidth;
    int32_t y0 = TextOrigin.y + line * CellHeight;
    DrawTile(hdc, source, top, x0, y0);
    DrawTile(hdc, source, top + TileRowBytes, x0, y0 + 8);
}

void PutFontPixel(HDC hdc, int32_t x, int32_t y, int32_t index)
{
    if (index < 1 || index > 14)
        return;
    SetPixel(hdc, x, y, FontPalette[index]);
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

CellArea CellsInside(const RECT& client)
{
    CellArea area;
    CellSpan(TextOrigin.y, CellHeight, client.top, client.bottom, &area.firstLine, &area.endLine);
    CellSpan(TextOrigin.x, CellWidth, client.left, client.right, &area.firstColumn, &area.endColumn);
    return area;
}
