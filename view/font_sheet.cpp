#include "view/font_sheet.h"

#include "rom/rom_layout.h"
#include "view/font_palette.h"

// The sheet byte holding picture pixel (x, y), and whether the pixel is its
// high nibble: a glyph row y % 16 lies in its top tile for rows 0 to 7, else in
// its bottom tile; the low nibble of each byte is the left pixel.
struct SheetNibble {
    int32_t offset;
    bool high;
};

// The glyph code of picture pixel (x, y).
static int32_t CodeAt(int32_t x, int32_t y)
{
    return (y / GlyphHeight) * GlyphsPerRow + x / GlyphWidth;
}

static SheetNibble NibbleAt(int32_t x, int32_t y)
{
    const int32_t row = y % GlyphHeight;
    const int32_t tile = GlyphTileOffset(CodeAt(x, y)) + (row / TileSide) * TileRowBytes;
    const int32_t column = x % GlyphWidth;
    return SheetNibble{tile + (row % TileSide) * TileRowStride + column / 2, column % 2 == 1};
}

static uint8_t IndexAt(const RomImage& image, int32_t x, int32_t y)
{
    const SheetNibble nibble = NibbleAt(x, y);
    const uint8_t b = image.bytes[nibble.offset];
    return static_cast<uint8_t>(nibble.high ? b >> 4 : b & 0x0F);
}

static std::vector<PngColour> SheetPalette()
{
    std::vector<PngColour> palette;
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
    picture.indices.reserve(SheetPixelCount);
    for (int32_t y = 0; y < SheetPictureHeight; ++y)
        for (int32_t x = 0; x < SheetPictureWidth; ++x)
            picture.indices.push_back(IndexAt(image, x, y));
    return picture;
}

static bool SameColour(const PngColour& a, const PngColour& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

bool IsSheetPalette(const std::vector<PngColour>& palette)
{
    const std::vector<PngColour> sheet = SheetPalette();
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
    for (int32_t i = 0; i < FontColourCount; ++i)
        if (FontPalette[i] != NoColour && RedOf(FontPalette[i]) == colour.red)
            indices = static_cast<uint16_t>(indices | 1u << i);
    if (indices == 0)
        *reason = "a grey the font does not use";
    return indices;
}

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
    if (byIndex) {
        reading.indices = picture.indices;
        return reading;
    }

    reading.indices.resize(SheetPixelCount);
    for (int32_t y = 0; y < SheetPictureHeight; ++y) {
        for (int32_t x = 0; x < SheetPictureWidth; ++x) {
            const size_t i = static_cast<size_t>(y) * SheetPictureWidth + x;
            const char* reason = "";
            const uint16_t indices = IndicesOfColour(picture.pixels[i], &reason);
            if (indices == 0) {
                if (reading.problems.size() < MaxListedPixelProblems)
                    reading.problems.push_back(SheetPixelProblem{x, y, CodeAt(x, y), picture.pixels[i], reason});
                ++reading.problemCount;
                continue;
            }
            const uint8_t held = IndexAt(current, x, y);
            reading.indices[i] = (indices & (1u << held)) != 0 ? held : LowestIndexOf(indices);
        }
    }
    if (reading.problemCount > 0)
        reading.indices.clear();
    return reading;
}

std::vector<int32_t> ChangedGlyphs(const std::vector<uint8_t>& indices, const RomImage& image)
{
    std::vector<bool> changed(SheetGlyphCount, false);
    if (indices.size() == SheetPixelCount)
        for (int32_t y = 0; y < SheetPictureHeight; ++y)
            for (int32_t x = 0; x < SheetPictureWidth; ++x)
                if (indices[static_cast<size_t>(y) * SheetPictureWidth + x] != IndexAt(image, x, y))
                    changed[CodeAt(x, y)] = true;
    std::vector<int32_t> codes;
    for (int32_t code = 0; code < SheetGlyphCount; ++code)
        if (changed[code])
            codes.push_back(code);
    return codes;
}

void WriteFontSheet(const std::vector<uint8_t>& indices, RomImage& image)
{
    if (indices.size() != SheetPixelCount)
        return;
    for (int32_t y = 0; y < SheetPictureHeight; ++y) {
        for (int32_t x = 0; x < SheetPictureWidth; ++x) {
            const SheetNibble nibble = NibbleAt(x, y);
            const uint8_t index = indices[static_cast<size_t>(y) * SheetPictureWidth + x] & 0x0F;
            uint8_t& b = image.bytes[nibble.offset];
            b = static_cast<uint8_t>(nibble.high ? (b & 0x0F) | index << 4 : (b & 0xF0) | index);
        }
    }
}
