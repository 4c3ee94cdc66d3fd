// The font sheet's 4-bit tile layout, read and written in one place: a
// glyph is two 8 x 8 tiles, the top one in its glyph row and the bottom one
// a tile row (TileRowBytes) further; a tile is 8 rows of 4 bytes, the low
// nibble of each byte the left pixel of its two.
#pragma once

#include "rom/rom_image.h"
#include "rom/rom_layout.h"

#include <cstdint>

// Whether `code` has a glyph in the sheet: 0 to 255.
constexpr bool IsSheetCode(int32_t code)
{
    return code >= 0 && code < SheetGlyphCount;
}

// The byte of the sheet that holds pixels 2 * pair and 2 * pair + 1 of row
// y (0 to 15) of the glyph of `code`.
constexpr int32_t GlyphPairOffset(int32_t code, int32_t y, int32_t pair)
{
    return GlyphTileOffset(code) + (y / TileSide) * TileRowBytes + (y % TileSide) * TileRowStride + pair;
}

// Calls visit(x, y, index) for each pixel of the glyph of `code` in
// `image`, row by row from the top, left to right, with its 4-bit colour
// index; for a code outside 0..255 not at all, so that no byte past the
// sheet is read. Inline, as the page painter reads every glyph of a page
// through it.
template <typename Visit>
void ForEachGlyphPixel(const RomImage& image, int32_t code, Visit visit)
{
    if (!IsSheetCode(code))
        return;
    for (int32_t y = 0; y < GlyphHeight; ++y) {
        const uint8_t* row = image.bytes + GlyphPairOffset(code, y, 0);
        for (int32_t pair = 0; pair < TileRowStride; ++pair) {
            const uint8_t b = row[pair];
            visit(2 * pair, y, static_cast<uint8_t>(b & 0x0F));
            visit(2 * pair + 1, y, static_cast<uint8_t>(b >> 4));
        }
    }
}

// One glyph as 4-bit colour indices, row by row from the top.
struct GlyphPixels {
    uint8_t index[GlyphHeight][GlyphWidth];
};

bool operator==(const GlyphPixels& a, const GlyphPixels& b);
bool operator!=(const GlyphPixels& a, const GlyphPixels& b);

// The glyph of `code` in `image`'s sheet; all indices 0 for a code outside 0..255.
GlyphPixels DecodeGlyph(const RomImage& image, int32_t code);

// The inverse of DecodeGlyph: writes `glyph` (the low 4 bits of each index)
// over the two tiles of `code`; a code outside 0..255 writes nothing.
void EncodeGlyph(const GlyphPixels& glyph, RomImage& image, int32_t code);
