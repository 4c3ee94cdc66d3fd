#include "report/line_pictures.h"

#include "rom/rom_layout.h"
#include "tests/unit/support/view_test_support.h"
#include "view/glyph_renderer.h"
#include "view/page_layout.h"
#include "view/page_painter.h"
#include "script/script_lines.h"

#include <gtest/gtest.h>

namespace {

using view_testing::PutCodeFont;
using view_testing::PutScript;
using view_testing::ViewTest;

// The colour of pixel (x, y) of a picture, as the window system holds it.
Colour PixelOf(const IndexedPicture& picture, int32_t x, int32_t y)
{
    const PngColour& c = picture.palette.at(picture.indices.at(static_cast<size_t>(y) * picture.width + x));
    EXPECT_EQ(c.alpha, 255) << "every pixel of a line is opaque";
    return static_cast<Colour>(c.red | c.green << 8 | c.blue << 16);
}

// A line's picture as a report shows it: the cell of each drawn code, taken
// from the font's strip, side by side.
IndexedPicture LineFromStrip(const IndexedPicture& strip, const std::vector<uint8_t>& codes)
{
    EXPECT_EQ(strip.width, CellWidth);
    EXPECT_EQ(strip.height, CellHeight * SheetGlyphCount);
    IndexedPicture line;
    line.width = CellWidth * static_cast<int32_t>(codes.size());
    line.height = CellHeight;
    line.palette = strip.palette;
    line.indices.resize(static_cast<size_t>(line.width) * line.height);
    for (size_t k = 0; k < codes.size(); ++k)
        for (int32_t y = 0; y < CellHeight; ++y)
            for (int32_t x = 0; x < CellWidth; ++x)
                line.indices[static_cast<size_t>(y) * line.width + k * CellWidth + x] =
                    strip.indices.at(static_cast<size_t>(codes[k] * CellHeight + y) * CellWidth + x);
    return line;
}

class LinePicturesTest : public ViewTest {
protected:
    // Page 0 of the reference or the working image as the window paints it, wide enough for long lines.
    RgbCanvas PaintPageZero(bool working)
    {
        RgbCanvas canvas(PageTextOrigin.x + (FirstCharColumn + MaxDrawnCodes + 4) * CellWidth, 573);
        ScriptViewState state = InitialViewState();
        state.showWorking = working;
        PaintScriptPage(state, reference_, working_, canvas.Area(), canvas);
        return canvas;
    }

    // Every pixel of `picture` is the window's pixel of the line's characters
    // on page 0 (line `line`, from the first character's column on).
    static void ExpectWindowPixels(const IndexedPicture& picture, const RgbCanvas& page, int32_t line)
    {
        const int32_t x0 = PageTextOrigin.x + FirstCharColumn * CellWidth;
        const int32_t y0 = PageTextOrigin.y + line * CellHeight;
        for (int32_t y = 0; y < picture.height; ++y)
            for (int32_t x = 0; x < picture.width; ++x)
                ASSERT_EQ(PixelOf(picture, x, y), page.At(x0 + x, y0 + y)) << "pixel " << x << "," << y;
    }
};

TEST_F(LinePicturesTest, ALineIsDrawnAsTheWindowDrawsItInEachImagesFont)
{
    PutCodeFont(reference_);
    PutCodeFont(working_);
    PutScript(reference_, {"Tobin:", "Halt!", "What now"});
    PutScript(working_, {"Tobin:", "Stop!", "Quoi donc"});
    // The working image redrew glyph 'S' and holds a unit that is no
    // character (low byte 0x21) where the reference has a letter.
    working_.bytes[GlyphTileOffset(TextToRomCode('S')) + TileRowBytes + 5] = 0x99;
    const std::vector<ScriptLine> lines = ScriptLines(reference_, {FirstPageOffset, FirstPageOffset + 64});
    ASSERT_GE(lines.size(), 3u);
    working_.bytes[lines[2].offset + 3] = 0x01;

    const RgbCanvas referencePage = PaintPageZero(false);
    const RgbCanvas workingPage = PaintPageZero(true);
    const IndexedPicture referenceStrip = DrawCellStrip(reference_);
    const IndexedPicture workingStrip = DrawCellStrip(working_);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(testing::Message() << "line " << i);
        const ScriptLine& line = lines[i];
        const IndexedPicture reference = LineFromStrip(referenceStrip, DrawnCodes(LineUnits(reference_, line)));
        const IndexedPicture working = LineFromStrip(workingStrip, DrawnCodes(LineUnits(working_, line)));
        for (const IndexedPicture* picture : {&reference, &working}) {
            EXPECT_EQ(picture->width, CellWidth * line.length);
            EXPECT_EQ(picture->height, CellHeight);
        }
        ExpectWindowPixels(reference, referencePage, line.line);
        ExpectWindowPixels(working, workingPage, line.line);
    }
}

TEST_F(LinePicturesTest, ALongLineIsDrawnToItsFirst256Codes)
{
    PutCodeFont(reference_);
    PutScript(reference_, {std::string(300, 'a')});
    const std::vector<ScriptLine> lines = ScriptLines(reference_, {FirstPageOffset, FirstPageOffset + 2});
    ASSERT_EQ(lines.at(0).length, 300);
    const IndexedPicture picture =
        LineFromStrip(DrawCellStrip(reference_), DrawnCodes(LineUnits(reference_, lines[0])));
    EXPECT_EQ(picture.width, CellWidth * MaxDrawnCodes);
    ExpectWindowPixels(picture, PaintPageZero(false), 0);
}

TEST_F(LinePicturesTest, AGlyphIsDrawnFourTimesItsSizeFromItsOwnSheet)
{
    PutCodeFont(reference_);
    // Code 255 is the sheet's last glyph: no byte past the sheet is read.
    for (int32_t code : {0, 37, 255}) {
        SCOPED_TRACE(code);
        RgbCanvas expected(GlyphWidth, GlyphHeight);
        DrawGlyphAt(expected, reference_, 0, 0, code);
        const IndexedPicture picture = DrawGlyphPicture(reference_, code);
        ASSERT_EQ(picture.width, 32);
        ASSERT_EQ(picture.height, 64);
        for (int32_t y = 0; y < 64; ++y)
            for (int32_t x = 0; x < 32; ++x)
                ASSERT_EQ(PixelOf(picture, x, y), expected.At(x / 4, y / 4)) << "pixel " << x << "," << y;
    }
}

TEST_F(LinePicturesTest, AGlyphDiffersWhereAnyOfItsSixtyFourBytesDoes)
{
    // The first and last byte of each tile, and the byte just past the top
    // tile, which belongs to the next glyph.
    struct {
        int32_t offset;
        int32_t changedCode;
    } cases[] = {
        {GlyphTileOffset(7), 7},
        {GlyphTileOffset(7) + TileBytes - 1, 7},
        {GlyphTileOffset(7) + TileBytes, 8},
        {GlyphTileOffset(7) + TileRowBytes, 7},
        {GlyphTileOffset(7) + TileRowBytes + TileBytes - 1, 7},
        {GlyphTileOffset(255) + TileRowBytes + TileBytes - 1, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        ZeroImages();
        working_.bytes[c.offset] = 1;
        for (int32_t code = 0; code < SheetGlyphCount; ++code)
            ASSERT_EQ(GlyphDiffers(reference_, working_, code), code == c.changedCode) << "code " << code;
    }
}

}  // namespace
