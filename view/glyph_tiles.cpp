/*
 * Converts glyphs between packed tile bytes and one index per pixel, both ways through the same
 * offset calculation, so decoding and encoding agree on the layout.
 */
#include "view/glyph_tiles.h"

#include <cstring>

bool operator==(const GlyphPixels& a, const GlyphPixels& b)
{
    return std::memcmp(a.index, b.index, sizeof a.index) == 0;
}

bool operator!=(const GlyphPixels& a, const GlyphPixels& b)
{
    return !(a == b);
}

GlyphPixels DecodeGlyph(const RomImage& image, int32_t code)
{
    GlyphPixels glyph = {};
    ForEachGlyphPixel(image, code, [&glyph](int32_t x, int32_t y, uint8_t index) { glyph.index[y][x] = index; });
    return glyph;
}

void EncodeGlyph(const GlyphPixels& glyph, RomImage& image, int32_t code)
{
    if (!IsSheetCode(code))
        return;
    // The left pixel goes into the low nibble: indices 3 and 10 become 0xA3. The masks keep an
    // index above 15 from spilling into its neighbour.
    for (int32_t y = 0; y < GlyphHeight; ++y)
        for (int32_t pair = 0; pair < TileRowStride; ++pair)
            image.bytes[GlyphPairOffset(code, y, pair)] =
                static_cast<uint8_t>((glyph.index[y][2 * pair] & 0x0F) | (glyph.index[y][2 * pair + 1] & 0x0F) << 4);
}
