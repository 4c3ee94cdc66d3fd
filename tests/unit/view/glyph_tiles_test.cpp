#include "view/glyph_tiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

std::unique_ptr<RomImage> ZeroImage()
{
    return std::make_unique<RomImage>();
}

// The offsets of `image` whose byte is not 0.
std::vector<int32_t> NonZeroBytes(const RomImage& image)
{
    std::vector<int32_t> offsets;
    for (int32_t i = 0; i < RomImageSize; ++i)
        if (image.bytes[i] != 0)
            offsets.push_back(i);
    return offsets;
}

TEST(GlyphTiles, EachPixelHasItsOwnNibble)
{
    // One pixel of index 0xA written alone lands in one byte, in the low
    // nibble for an even x; read back, it is the only pixel set.
    struct {
        int32_t code, x, y;
        int32_t offset; // from FontSheetBase
        uint8_t byte;
    } cases[] = {
        {0, 0, 0, 0, 0x0A},
        {0, 1, 0, 0, 0xA0},
        {0, 7, 7, 31, 0xA0},             // the top tile's last byte
        {0, 0, 8, 1024, 0x0A},           // the bottom tile starts a tile row further
        {0, 6, 15, 1024 + 31, 0x0A},
        {1, 0, 0, 32, 0x0A},             // the next glyph is the next tile
        {31, 3, 2, 31 * 32 + 9, 0xA0},   // the last glyph of the first row
        {32, 0, 0, 2048, 0x0A},          // a glyph row is two tile rows
        {255, 7, 15, 7 * 2048 + 1024 + 31 * 32 + 31, 0xA0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " pixel " << c.x << "," << c.y);
        auto image = ZeroImage();
        GlyphPixels glyph = {};
        glyph.index[c.y][c.x] = 0xA;
        EncodeGlyph(glyph, *image, c.code);
        EXPECT_EQ(NonZeroBytes(*image), std::vector<int32_t>{FontSheetBase + c.offset});
        EXPECT_EQ(image->bytes[FontSheetBase + c.offset], c.byte);

        EXPECT_TRUE(DecodeGlyph(*image, c.code) == glyph);
        std::vector<int32_t> visited; // y * 8 + x, in the order given
        ForEachGlyphPixel(*image, c.code, [&](int32_t x, int32_t y, uint8_t index) {
            visited.push_back(y * GlyphWidth + x);
            EXPECT_EQ(index, x == c.x && y == c.y ? 0xA : 0) << "pixel " << x << "," << y;
        });
        ASSERT_EQ(visited.size(), 128u);
        for (int32_t i = 0; i < 128; ++i)
            ASSERT_EQ(visited[static_cast<size_t>(i)], i) << "row by row, left to right";
    }
}

TEST(GlyphTiles, EncodingIsTheInverseOfDecoding)
{
    // A sheet of noise, with noise around it: each glyph read and written
    // back leaves every byte as it was, and a glyph written reads back as
    // given but for index bits above the fourth.
    std::mt19937 random(7);
    auto image = ZeroImage();
    for (int32_t i = FontSheetBase - 64; i < FontSheetBase + 8 * 2048 + 64; ++i)
        image->bytes[i] = static_cast<uint8_t>(random());
    auto copy = ZeroImage();
    std::memcpy(copy->bytes, image->bytes, RomImageSize);
    for (int32_t code = 0; code < SheetGlyphCount; ++code)
        EncodeGlyph(DecodeGlyph(*image, code), *image, code);
    EXPECT_EQ(std::memcmp(image->bytes, copy->bytes, RomImageSize), 0);

    GlyphPixels glyph;
    for (auto& row : glyph.index)
        for (uint8_t& index : row)
            index = static_cast<uint8_t>(random());
    EncodeGlyph(glyph, *image, 77);
    const GlyphPixels read = DecodeGlyph(*image, 77);
    for (int32_t y = 0; y < GlyphHeight; ++y)
        for (int32_t x = 0; x < GlyphWidth; ++x)
            ASSERT_EQ(read.index[y][x], glyph.index[y][x] & 0x0F) << "pixel " << x << "," << y;
    // Only glyph 77's bytes changed.
    for (int32_t code = 0; code < SheetGlyphCount; ++code)
        ASSERT_EQ(code == 77, DecodeGlyph(*image, code) != DecodeGlyph(*copy, code)) << "code " << code;
}

TEST(GlyphTiles, CodesOutsideTheSheetReadAndWriteNothing)
{
    // The bytes past the sheet are not the font's: codes 256 on would reach them.
    auto image = ZeroImage();
    std::memset(image->bytes + FontSheetBase, 0x11, RomImageSize - FontSheetBase);
    GlyphPixels ones;
    std::memset(ones.index, 2, sizeof ones.index);
    for (int32_t code : {-1, 256, 1 << 20}) {
        SCOPED_TRACE(code);
        EXPECT_TRUE(DecodeGlyph(*image, code) == GlyphPixels{});
        bool visited = false;
        ForEachGlyphPixel(*image, code, [&visited](int32_t, int32_t, uint8_t) { visited = true; });
        EXPECT_FALSE(visited);
        EncodeGlyph(ones, *image, code);
    }
    for (int32_t i = FontSheetBase; i < RomImageSize; ++i)
        ASSERT_EQ(image->bytes[i], 0x11) << "offset " << i;
}

}  // namespace
