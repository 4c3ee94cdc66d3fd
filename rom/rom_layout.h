// Where the game keeps its font and its script inside a cartridge image.
#pragma once

#include <cstdint>

// Byte offset of the font sheet in both images.
// Where the cartridge is mapped in the console's address space: the word of
// a pointer to offset O is CartridgeBase + O.
constexpr uint32_t CartridgeBase = 0x08000000;

constexpr int32_t FontSheetBase = 0x7210C0;
// A tile is 8 x 8 pixels at 4 bits each, 4 bytes a pixel row; 32 tiles make one tile row.
constexpr int32_t TileSide = 8;
constexpr int32_t TileRowStride = 4;
constexpr int32_t TileBytes = 32;
constexpr int32_t TileRowBytes = 1024;
// A glyph is two tiles, one above the other: a glyph row is the top tiles of
// its 32 glyphs, then their bottom tiles.
constexpr int32_t GlyphRowBytes = 2 * TileRowBytes;
constexpr int32_t GlyphsPerRow = 32;
// Glyph codes 0 to 255: the sheet is 8 glyph rows.
constexpr int32_t SheetGlyphCount = 256;
constexpr int32_t GlyphWidth = TileSide;
constexpr int32_t GlyphHeight = 2 * TileSide;

// Offset of the top tile of the glyph for `code` (0..255); its bottom tile
// is TileRowBytes further on.
constexpr int32_t GlyphTileOffset(int32_t code)
{
    return FontSheetBase + (code % GlyphsPerRow) * TileBytes + (code / GlyphsPerRow) * GlyphRowBytes;
}

// The fixed start of the script's page 0.
constexpr int32_t FirstPageOffset = 0x94460;
