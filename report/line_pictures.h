// Script lines and glyphs drawn as the window draws them, as pictures of
// palette indices for a report: each unit's low byte is the glyph code, read
// from the shown image's own glyph sheet, each 8 x 16 glyph at the top left
// of its 10 x 18 cell, every pixel not drawn black.
#pragma once

#include "png/png_codec.h"
#include "rom/rom_image.h"

#include <cstdint>
#include <vector>

// A picture shows at most this many codes of a line; longer lines are cut
// there, and the report says so.
constexpr int32_t MaxDrawnCodes = 256;

// Each pixel of a redrawn glyph's picture is this many pixels square.
constexpr int32_t GlyphPictureScale = 4;

// The line of `units` in `shown`'s font: CellWidth x min(count, MaxDrawnCodes)
// pixels wide and CellHeight high.
IndexedPicture DrawLinePicture(const RomImage& shown, const std::vector<uint16_t>& units);

// The glyph of `code` (0 to 255) in `shown`'s font, GlyphPictureScale times
// its size: 32 x 64 pixels.
IndexedPicture DrawGlyphPicture(const RomImage& shown, int32_t code);

// Whether glyph `code` differs between the two sheets; never for a code
// outside 0..255.
bool GlyphDiffers(const RomImage& reference, const RomImage& working, int32_t code);
