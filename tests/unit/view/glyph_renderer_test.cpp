#include "view/glyph_renderer.h"

#include "rom/rom_layout.h"
#include "tests/unit/support/view_test_support.h"

namespace {

using view_testing::LitPixels;
using view_testing::PlotCall;
using view_testing::RecordingTarget;
using view_testing::ViewTest;

// Cell (0, 0) of a page: where the glyph of a test lands unless it says otherwise.
const int32_t X0 = PageTextOrigin.x;
const int32_t Y0 = PageTextOrigin.y;

class GlyphRendererTest : public ViewTest {
protected:
    // A 400 x 600 canvas, black, with the glyph of `code` drawn from `shown` into cell (line, column).
    static RgbCanvas Paint(const RomImage& shown, int32_t line, int32_t column, int32_t code)
    {
        RgbCanvas canvas(400, 600);
        DrawGlyph(canvas, shown, line, column, code);
        return canvas;
    }

    // Fills the 64 bytes of the glyph of `code` in `image` with `value`.
    static void FillGlyph(RomImage& image, int code, uint8_t value)
    {
        int32_t top = GlyphTileOffset(code);
        for (int i = 0; i < 32; ++i) {
            image.bytes[top + i] = value;
            image.bytes[top + 1024 + i] = value;
        }
    }
};

TEST_F(GlyphRendererTest, FontBytesDrawTheirTwoPixels)
{
    // Low nibble is the left pixel; indices 0 and 15 leave the black background.
    struct {
        uint8_t value;
        Colour left, right;
    } cases[] = {
        {0x31, 0xF8F8F8, 0x404040},
        {0x1F, 0x000000, 0xF8F8F8},
        {0x00, 0x000000, 0x000000},
        {0xFF, 0x000000, 0x000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "font byte 0x" << std::hex << int(c.value));
        FillGlyph(reference_, 5, c.value);
        RgbCanvas canvas = Paint(reference_, 0, 0, 5);
        for (int y = 0; y < 18; ++y) {
            for (int x = 0; x < 10; ++x) {
                Colour expected = x >= 8 || y >= 16 ? 0x000000 : x % 2 == 0 ? c.left : c.right;
                ASSERT_EQ(canvas.At(X0 + x, Y0 + y), expected) << "pixel " << x << "," << y;
            }
        }
    }
}

TEST_F(GlyphRendererTest, EveryColourIndexHasItsGrey)
{
    const Colour expected[16] = {0,        0xF8F8F8, 0xF8F8F8, 0x404040, 0x484848, 0x585858, 0x888888, 0xB8B8B8,
                                 0xD0D0D0, 0x606060, 0xA0A0A0, 0xD8D8D8, 0xE8E8E8, 0xE8E8E8, 0xF8F8F8, 0};
    // Glyph 0, row r of the top tile: colour index r in its left pixel, r + 8 in its third.
    int32_t top = GlyphTileOffset(0);
    for (int r = 0; r < 8; ++r) {
        reference_.bytes[top + 4 * r] = static_cast<uint8_t>(r);
        reference_.bytes[top + 4 * r + 1] = static_cast<uint8_t>(r + 8);
    }
    RgbCanvas canvas = Paint(reference_, 0, 0, 0);
    for (int r = 0; r < 8; ++r) {
        SCOPED_TRACE(testing::Message() << "row " << r);
        EXPECT_EQ(canvas.At(X0, Y0 + r), expected[r]);
        EXPECT_EQ(canvas.At(X0 + 2, Y0 + r), expected[r + 8]);
    }
}

TEST_F(GlyphRendererTest, EveryColouredPixelIsItsOwnCallInRowOrder)
{
    // The window gets one SetPixel per pixel, in this order: the top tile
    // row by row, left to right, then the bottom tile; no call for indices
    // 0 and 15.
    int32_t top = GlyphTileOffset(9);
    reference_.bytes[top + 0] = 0x21;          // row 0: pixels 0 and 1
    reference_.bytes[top + 4 * 7 + 3] = 0xF3;  // row 7: pixel 6 only
    reference_.bytes[top + 1024 + 4 * 2 + 1] = 0x40; // bottom row 2: pixel 3
    RecordingTarget target;
    DrawGlyph(target, reference_, 1, 2, 9);
    const int32_t x = X0 + 2 * CellWidth;
    const int32_t y = Y0 + CellHeight;
    const std::vector<PlotCall> expected = {
        {x, y, 0xF8F8F8}, {x + 1, y, 0xF8F8F8}, {x + 6, y + 7, 0x404040}, {x + 3, y + 10, 0x484848}};
    EXPECT_EQ(target.calls, expected);
}

// Glyph codes and the tiles, counted from FontSheetBase, that hold them.
const struct {
    int code;
    int topTile, bottomTile;
} GlyphTiles[] = {{0, 0, 32}, {21, 21, 53}, {33, 65, 97}, {92, 156, 188}, {255, 479, 511}};

TEST_F(GlyphRendererTest, TileAddressesOfGlyphCodes)
{
    for (const auto& c : GlyphTiles) {
        SCOPED_TRACE(testing::Message() << "code " << c.code);
        EXPECT_EQ(GlyphTileOffset(c.code), FontSheetBase + 32 * c.topTile);
        EXPECT_EQ(GlyphTileOffset(c.code) + TileRowBytes, FontSheetBase + 32 * c.bottomTile);
    }
}

TEST_F(GlyphRendererTest, GlyphIsReadFromTheShownImageOnly)
{
    // A mark in the first byte of the top tile and the last byte of the bottom
    // tile, in working_ only: the reference view stays black.
    for (const auto& c : GlyphTiles) {
        SCOPED_TRACE(testing::Message() << "code " << c.code);
        ZeroImages();
        working_.bytes[FontSheetBase + 32 * c.topTile] = 0x03;
        working_.bytes[FontSheetBase + 32 * c.bottomTile + 31] = 0x70;

        EXPECT_EQ(LitPixels(Paint(reference_, 1, 2, c.code)), 0u);

        RgbCanvas working = Paint(working_, 1, 2, c.code);
        // Cell (1, 2) starts at (X0 + 20, Y0 + 18).
        EXPECT_EQ(working.At(X0 + 20, Y0 + 18), 0x404040u);
        EXPECT_EQ(working.At(X0 + 27, Y0 + 33), 0xB8B8B8u);
        EXPECT_EQ(LitPixels(working), 2u);
    }
}

TEST_F(GlyphRendererTest, CellPositionsOnThePage)
{
    // Top-left and bottom-right pixel of the glyph in each cell.
    FillGlyph(reference_, 7, 0x11);
    struct {
        int line, column;
        int x, y;
    } cases[] = {{0, 0, 100, 10}, {0, 9, 190, 10}, {29, 9, 190, 532}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << c.line << "," << c.column);
        RgbCanvas canvas = Paint(reference_, c.line, c.column, 7);
        EXPECT_EQ(canvas.At(c.x, c.y), 0xF8F8F8u);
        EXPECT_EQ(canvas.At(c.x + 7, c.y + 15), 0xF8F8F8u);
        EXPECT_EQ(canvas.At(c.x - 1, c.y), 0x000000u);
        EXPECT_EQ(canvas.At(c.x + 8, c.y + 15), 0x000000u);
        EXPECT_EQ(canvas.At(c.x + 7, c.y + 16), 0x000000u);
        EXPECT_EQ(LitPixels(canvas), 128u);
    }
}

TEST_F(GlyphRendererTest, GlyphOutsideTheWindowStillSetsEveryPixel)
{
    // The renderer leaves clipping to the target (the device context).
    FillGlyph(reference_, 3, 0x11);
    RecordingTarget target;
    DrawGlyph(target, reference_, 100, 100, 3);
    EXPECT_EQ(target.calls.size(), 128u);
}

TEST_F(GlyphRendererTest, CodesOutsideTheSheetDrawNothing)
{
    // Beyond code 255 the sheet would reach past what the font owns.
    for (int i = FontSheetBase; i < RomImageSize; ++i)
        reference_.bytes[i] = 0x11;
    RecordingTarget target;
    for (int32_t code : {256, -1, 1 << 20})
        DrawGlyph(target, reference_, 0, 0, code);
    EXPECT_TRUE(target.calls.empty());
}

TEST_F(GlyphRendererTest, CellsInsideTheClientArea)
{
    // A cell counts when any of its 10 x 18 pixels is inside.
    struct {
        PixelRect client;
        CellArea expected;
    } cases[] = {
        {{0, 0, 792, 573}, {0, 32, 0, 70}},
        {{0, 0, 800, 550}, {0, 30, 0, 70}},
        {{0, 0, 801, 551}, {0, 31, 0, 71}},
        {{0, 0, 100, 10}, {0, 0, 0, 0}},
        {{0, 0, 101, 11}, {0, 1, 0, 1}},
        {{0, 0, 0, 0}, {0, 0, 0, 0}},
        {{120, 46, 300, 100}, {2, 5, 2, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.client.right << "x" << c.client.bottom);
        CellArea area = CellsInside(c.client);
        EXPECT_EQ(area.firstLine, c.expected.firstLine);
        EXPECT_EQ(area.endLine, c.expected.endLine);
        EXPECT_EQ(area.firstColumn, c.expected.firstColumn);
        EXPECT_EQ(area.endColumn, c.expected.endColumn);
    }
}

}  // namespace
