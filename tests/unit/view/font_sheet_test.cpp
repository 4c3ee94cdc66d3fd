#include "view/font_sheet.h"

#include "rom/rom_layout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr size_t SheetPixels = static_cast<size_t>(SheetPictureWidth) * SheetPictureHeight;

// The greys by index as the game draws them; -1 for the two not drawn.
const int Greys[16] = {-1, 248, 248, 64, 72, 88, 136, 184, 208, 96, 160, 216, 232, 232, 248, -1};

std::unique_ptr<RomImage> ZeroImage()
{
    return std::make_unique<RomImage>();
}

// A picture of one colour everywhere, as a non-palette file gives it.
DecodedPng Filled(const PngColour& colour)
{
    DecodedPng picture;
    picture.width = SheetPictureWidth;
    picture.height = SheetPictureHeight;
    picture.pixels.assign(SheetPixels, colour);
    return picture;
}

TEST(FontSheet, PictureFollowsTheTileLayout)
{
    // Glyph 0x41's top tile, row 3, byte 2 holds pixels 4 (low nibble) and 5;
    // its bottom tile, row 0, byte 0 holds pixels 0 and 1 of glyph row 8.
    auto image = ZeroImage();
    image->bytes[GlyphTileOffset(0x41) + 3 * 4 + 2] = 0x9A;
    image->bytes[GlyphTileOffset(0x41) + TileRowBytes] = 0x3C;
    const IndexedPicture picture = FontSheetPicture(*image);
    ASSERT_EQ(SheetPixels, picture.indices.size());
    const int32_t x0 = (0x41 % 32) * 8, y0 = (0x41 / 32) * 16;
    auto at = [&](int32_t x, int32_t y) { return picture.indices[static_cast<size_t>(y) * SheetPictureWidth + x]; };
    EXPECT_EQ(0xA, at(x0 + 4, y0 + 3));
    EXPECT_EQ(0x9, at(x0 + 5, y0 + 3));
    EXPECT_EQ(0xC, at(x0, y0 + 8));
    EXPECT_EQ(0x3, at(x0 + 1, y0 + 8));
    size_t drawn = 0;
    for (uint8_t index : picture.indices)
        drawn += index != 0;
    EXPECT_EQ(4u, drawn);

    // Written back into a zero image, the picture gives the same bytes.
    auto copy = ZeroImage();
    WriteFontSheet(picture.indices, *copy);
    EXPECT_EQ(0, std::memcmp(image->bytes, copy->bytes, RomImageSize));
    EXPECT_EQ(std::vector<int32_t>{0x41}, ChangedGlyphs(picture.indices, *ZeroImage()));
}

TEST(FontSheet, ColoursTakeTheHeldIndexElseTheLowest)
{
    // Every colour of the font, black and a transparent colour, over a sheet
    // holding each index in turn.
    std::vector<PngColour> colours = {{0, 0, 0, 0}, {90, 10, 200, 0}, {0, 0, 0, 255}};
    for (int grey : {64, 72, 88, 96, 136, 160, 184, 208, 216, 232, 248})
        colours.push_back(PngColour{static_cast<uint8_t>(grey), static_cast<uint8_t>(grey),
                                    static_cast<uint8_t>(grey), 255});
    for (const PngColour& colour : colours) {
        std::vector<int> stands;
        for (int i = 0; i < 16; ++i) {
            const bool none = colour.alpha == 0 || colour.red == 0;
            if (none ? Greys[i] < 0 : Greys[i] == colour.red)
                stands.push_back(i);
        }
        ASSERT_FALSE(stands.empty());
        for (int held = 0; held < 16; ++held) {
            SCOPED_TRACE("colour " + std::to_string(colour.red) + " alpha " + std::to_string(colour.alpha) +
                         ", held " + std::to_string(held));
            auto image = ZeroImage();
            std::vector<uint8_t> heldEverywhere(SheetPixels, static_cast<uint8_t>(held));
            WriteFontSheet(heldEverywhere, *image);
            const SheetReading reading = ReadSheetPicture(Filled(colour), *image);
            ASSERT_EQ(0u, reading.problemCount);
            ASSERT_EQ(SheetPixels, reading.indices.size());
            bool kept = false;
            for (int i : stands)
                kept = kept || i == held;
            EXPECT_EQ(kept ? held : stands.front(), reading.indices[0]);
            EXPECT_EQ(reading.indices[0], reading.indices[SheetPixels - 1]);
        }
    }
}

TEST(FontSheet, OtherColoursAreProblemsNamingThePixel)
{
    struct Case {
        PngColour colour;
        const char* reason;
    } cases[] = {
        {{64, 64, 64, 254}, "partly transparent"},
        {{64, 64, 65, 255}, "not grey"},
        {{255, 255, 255, 255}, "a grey the font does not use"},
        {{1, 1, 1, 255}, "a grey the font does not use"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        DecodedPng picture = Filled(PngColour{0, 0, 0, 0});
        const int32_t x = 200, y = 100; // glyph 6 * 32 + 25
        picture.pixels[static_cast<size_t>(y) * SheetPictureWidth + x] = c.colour;
        const SheetReading reading = ReadSheetPicture(picture, *ZeroImage());
        ASSERT_EQ(1u, reading.problemCount);
        ASSERT_EQ(1u, reading.problems.size());
        EXPECT_TRUE(reading.indices.empty());
        const SheetPixelProblem& problem = reading.problems[0];
        EXPECT_EQ(x, problem.x);
        EXPECT_EQ(y, problem.y);
        EXPECT_EQ(6 * 32 + 25, problem.code);
        EXPECT_EQ(c.reason, problem.reason);
        EXPECT_EQ(c.colour.blue, problem.colour.blue);
    }
    // All of them counted, the first 20 listed.
    const SheetReading reading = ReadSheetPicture(Filled(PngColour{1, 2, 3, 255}), *ZeroImage());
    EXPECT_EQ(SheetPixels, reading.problemCount);
    EXPECT_EQ(MaxListedPixelProblems, reading.problems.size());
    EXPECT_EQ(19, reading.problems.back().x);
}

TEST(FontSheet, OnlyTheExportedPaletteIsReadByIndex)
{
    const IndexedPicture exported = FontSheetPicture(*ZeroImage());
    DecodedPng picture = Filled(PngColour{0, 0, 0, 0});
    picture.indexed = true;
    picture.palette = exported.palette;
    picture.indices.assign(SheetPixels, 0);
    picture.indices[0] = 14; // the grey of 1, 2 and 14: by colour a zero image would take 1
    picture.pixels[0] = exported.palette[14];
    EXPECT_TRUE(IsSheetPalette(picture.palette));
    EXPECT_EQ(14, ReadSheetPicture(picture, *ZeroImage()).indices[0]);

    // The same pixels with one palette entry changed are read by colour.
    picture.palette[3].red = 65;
    EXPECT_FALSE(IsSheetPalette(picture.palette));
    EXPECT_EQ(1, ReadSheetPicture(picture, *ZeroImage()).indices[0]);
}

}  // namespace
