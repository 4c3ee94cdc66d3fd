/*
 * Turns the font glyphs of an image into one indexed picture and reads an edited picture back.
 * FontSheetPicture decodes the glyphs into picture order and adds the palette. On the way back
 * ReadSheetPicture gives colour indices, taken directly or worked out from the colours, which
 * ChangedGlyphs compares with an image and WriteFontSheet encodes into one. A reading that fails
 * has empty indices, and those two functions do nothing with indices of the wrong size.
 */
#include "view/font_sheet.h"

#include "rom/rom_layout.h"
#include "view/font_palette.h"
#include "view/glyph_tiles.h"

// The glyph code of picture pixel (x, y).
static int32_t CodeAt(int32_t x, int32_t y)
{
    // Integer division drops the position within the glyph: pixel (17, 20) is in row 1, column 2,
    // so code 34.
    return (y / GlyphHeight) * GlyphsPerRow + x / GlyphWidth;
}

// The picture index of pixel (x, y) of glyph `code`.
static size_t PictureIndexOf(int32_t code, int32_t x, int32_t y)
{
    const int32_t left = (code % GlyphsPerRow) * GlyphWidth;
    const int32_t top = (code / GlyphsPerRow) * GlyphHeight;
    // The inverse of CodeAt with the position inside the glyph added: code 34 at (1, 4) is pixel
    // (17, 20), index 20 * 256 + 17 = 5137.
    return static_cast<size_t>(top + y) * SheetPictureWidth + left + x;
}

// The sheet of `image` as picture indices, row by row.
static std::vector<uint8_t> SheetIndices(const RomImage& image)
{
    std::vector<uint8_t> indices(SheetPixelCount);
    for (int32_t code = 0; code < SheetGlyphCount; ++code) {
        const GlyphPixels glyph = DecodeGlyph(image, code);
        for (int32_t y = 0; y < GlyphHeight; ++y)
            for (int32_t x = 0; x < GlyphWidth; ++x)
                indices[PictureIndexOf(code, x, y)] = glyph.index[y][x];
    }
    return indices;
}

// The glyph of `code` in a sheet picture's indices (SheetPixelCount of them).
static GlyphPixels GlyphInPicture(const std::vector<uint8_t>& indices, int32_t code)
{
    GlyphPixels glyph;
    for (int32_t y = 0; y < GlyphHeight; ++y)
        for (int32_t x = 0; x < GlyphWidth; ++x)
            glyph.index[y][x] = indices[PictureIndexOf(code, x, y)];
    return glyph;
}

static std::vector<PngColour> SheetPalette()
{
    std::vector<PngColour> palette;
    // Entry i of the palette stands for colour index i, so the order and the repeated greys must
    // stay as they are in FontPalette.
    for (Colour colour : FontPalette) {
        if (colour == NoColour)
            palette.push_back(PngColour{0, 0, 0, 0});
        else
            palette.push_back(PngColour{RedOf(colour), GreenOf(colour), BlueOf(colour), 255});
    }
    return palette;
}

IndexedPicture FontSheetPicture(const RomImage& image)
{
    IndexedPicture picture;
    picture.width = SheetPictureWidth;
    picture.height = SheetPictureHeight;
    picture.palette = SheetPalette();
    picture.indices = SheetIndices(image);
    return picture;
}

static bool SameColour(const PngColour& a, const PngColour& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

bool IsSheetPalette(const std::vector<PngColour>& palette)
{
    const std::vector<PngColour> sheet = SheetPalette();
    // A longer palette is accepted, since only its start is compared; ReadSheetPicture then checks
    // that no pixel uses an entry past the font's.
    if (palette.size() < sheet.size())
        return false;
    for (size_t i = 0; i < sheet.size(); ++i)
        if (!SameColour(palette[i], sheet[i]))
            return false;
    return true;
}

// The indices a colour stands for, as a bit set (bit i: index i); 0 with a
// reason for a colour the font does not have.
static uint16_t IndicesOfColour(const PngColour& colour, const char** reason)
{
    // Tested before the colour, so a fully transparent pixel is accepted whatever its red, green
    // and blue are.
    if (colour.alpha == 0)
        return 1u << 0 | 1u << 15;
    if (colour.alpha != 255) {
        *reason = "partly transparent";
        return 0;
    }
    if (colour.red != colour.green || colour.green != colour.blue) {
        *reason = "not grey";
        return 0;
    }
    if (colour.red == 0)
        return 1u << 0 | 1u << 15;
    uint16_t indices = 0;
    // Comparing red is enough, because the pixel is known to be grey here and so is each drawn
    // colour of the font. 0xF8 matches indices 1, 2 and 14 and gives 0x4006.
    for (int32_t i = 0; i < FontColourCount; ++i)
        if (FontPalette[i] != NoColour && RedOf(FontPalette[i]) == colour.red)
            indices = static_cast<uint16_t>(indices | 1u << i);
    if (indices == 0)
        *reason = "a grey the font does not use";
    return indices;
}

// `indices` must have a bit set, since the loop ends only on one; ReadSheetPicture skips a result
// of 0 before calling this.
static uint8_t LowestIndexOf(uint16_t indices)
{
    uint8_t index = 0;
    while ((indices & (1u << index)) == 0)
        ++index;
    return index;
}

SheetReading ReadSheetPicture(const DecodedPng& picture, const RomImage& current)
{
    SheetReading reading;
    if (picture.width != SheetPictureWidth || picture.height != SheetPictureHeight ||
        picture.pixels.size() != SheetPixelCount)
        return reading; // the caller checks the size first; nothing is read past the pixels
    // Read by index only when every index is one of the sheet's.
    bool byIndex = picture.indexed && picture.indices.size() == SheetPixelCount && IsSheetPalette(picture.palette);
    for (size_t i = 0; byIndex && i < SheetPixelCount; ++i)
        byIndex = picture.indices[i] < FontColourCount;
    // The indices are taken over as stored, which keeps apart those that share a grey, such as 12
    // and 13.
    if (byIndex) {
        reading.indices = picture.indices;
        return reading;
    }

    reading.indices.resize(SheetPixelCount);
    const std::vector<uint8_t> held = SheetIndices(current);
    for (int32_t y = 0; y < SheetPictureHeight; ++y) {
        for (int32_t x = 0; x < SheetPictureWidth; ++x) {
            const size_t i = static_cast<size_t>(y) * SheetPictureWidth + x;
            const char* reason = "";
            const uint16_t indices = IndicesOfColour(picture.pixels[i], &reason);
            // The scan goes on after a bad pixel so that problemCount covers the whole picture,
            // while the list stops at MaxListedPixelProblems.
            if (indices == 0) {
                if (reading.problems.size() < MaxListedPixelProblems)
                    reading.problems.push_back(SheetPixelProblem{x, y, CodeAt(x, y), picture.pixels[i], reason});
                ++reading.problemCount;
                continue;
            }
            // A 0xF8 pixel stays 14 where the current image holds 14, but becomes 1, the lowest
            // match, where it holds 3.
            reading.indices[i] = (indices & (1u << held[i])) != 0 ? held[i] : LowestIndexOf(indices);
        }
    }
    // One bad pixel voids the whole reading, so a partly read picture, with 0 at the bad pixels,
    // is never handed on.
    if (reading.problemCount > 0)
        reading.indices.clear();
    return reading;
}

std::vector<int32_t> ChangedGlyphs(const std::vector<uint8_t>& indices, const RomImage& image)
{
    std::vector<int32_t> codes;
    if (indices.size() != SheetPixelCount)
        return codes;
    // Both sides are compared as decoded glyphs, so one differing pixel is enough to list a code,
    // and a code is listed once.
    for (int32_t code = 0; code < SheetGlyphCount; ++code)
        if (GlyphInPicture(indices, code) != DecodeGlyph(image, code))
            codes.push_back(code);
    return codes;
}

void WriteFontSheet(const std::vector<uint8_t>& indices, RomImage& image)
{
    if (indices.size() != SheetPixelCount)
        return;
    // Encodes every glyph, changed or not; ChangedGlyphs has to be called before this to learn
    // what differs from the old font.
    for (int32_t code = 0; code < SheetGlyphCount; ++code)
        EncodeGlyph(GlyphInPicture(indices, code), image, code);
}
