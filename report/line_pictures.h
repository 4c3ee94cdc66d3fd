// Script lines and glyphs drawn as the window draws them, as pictures of
// palette indices for a report: each unit's low byte is the glyph code, read
// from the shown image's own glyph sheet, each 8 x 16 glyph at the top left
// of its 10 x 18 cell, every pixel not drawn black. A report draws each font
// once, as a strip of its cells, and shows a line as the strip's cells side
// by side: a picture a line would weigh the document down by the script.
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

// Every code's cell in `shown`'s font, one under the other: CellWidth pixels
// wide and CellHeight x SheetGlyphCount high, code c's cell from y = c x CellHeight.
IndexedPicture DrawCellStrip(const RomImage& shown);

// The codes a line's picture shows: each unit's low byte, to MaxDrawnCodes.
std::vector<uint8_t> DrawnCodes(const std::vector<uint16_t>& units);

// The glyph of `code` (0 to 255) in `shown`'s font, GlyphPictureScale times
// its size: 32 x 64 pixels.
IndexedPicture DrawGlyphPicture(const RomImage& shown, int32_t code);

// Whether glyph `code` differs between the two sheets; never for a code
// outside 0..255.
bool GlyphDiffers(const RomImage& reference, const RomImage& working, int32_t code);
