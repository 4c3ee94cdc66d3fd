#include "view/page_painter.h"

#include "rom/char_table.h"
#include "tests/unit/view/view_test_support.h"
#include "view/glyph_renderer.h"
#include "view/startup.h"
#include "view/view_state.h"

#include <bitset>

namespace {

using view_testing::CodeAt;
using view_testing::OffsetCodes;
using view_testing::PutScript;
using view_testing::ViewTest;
using view_testing::WriteImageFiles;

class PagePainterTest : public ViewTest {
protected:
    HWND StartWith(const RomImage& reference, const RomImage& working)
    {
        WriteImageFiles(reference, working);
        ResetImages();
        HWND window = StartScriptView(GetModuleHandleA(NULL), SW_SHOWNORMAL);
        EXPECT_NE(window, nullptr);
        return window;
    }

    // SetPixel calls of one full repaint.
    static uint64_t RepaintCost(HWND window)
    {
        InvalidateRect(window, NULL, TRUE);
        uint64_t before = standin::SetPixelCount();
        UpdateWindow(window);
        return standin::SetPixelCount() - before;
    }
};

TEST_F(PagePainterTest, PageShowsExactlyItsGlyphsOnBlack)
{
    // Every cell of the window holds the glyph the page puts there, and no
    // other pixel is lit: the code font lights popcount(code) + 8 + 1 pixels.
    std::vector<std::string> lines;
    for (int i = 0; i < 40; ++i)
        lines.push_back(std::string(i % 7, static_cast<char>('a' + i % 20)) + "Z?");
    std::vector<int32_t> offsets = PutScript(ReferenceImage, lines);
    HWND window = StartWith(ReferenceImage, ReferenceImage);
    const standin::Canvas& canvas = standin::ClientCanvas(window);
    ASSERT_GE(canvas.width, 100 + 68 * 10 + 8);
    ASSERT_GE(canvas.height, 10 + 29 * 18 + 16);

    size_t lit = 0;
    for (int line = 0; line < 30; ++line) {
        std::vector<int> expected = OffsetCodes(offsets[line]);
        expected.push_back(-1);
        for (unsigned char c : lines[line])
            expected.push_back(TextToRomCode(c));
        expected.resize(69, -1);
        std::vector<int> shown;
        for (int column = 0; column < 69; ++column) {
            shown.push_back(CodeAt(canvas, line, column));
            if (expected[column] >= 0)
                lit += std::bitset<8>(expected[column]).count() + 9;
        }
        EXPECT_EQ(shown, expected) << "line " << line;
    }
    size_t litOnCanvas = 0;
    for (COLORREF pixel : canvas.pixels)
        litOnCanvas += pixel != 0;
    EXPECT_EQ(litOnCanvas, lit);
}

TEST_F(PagePainterTest, RepaintClearsTheLastPage)
{
    std::vector<std::string> lines;
    for (int i = 0; i < 40; ++i)
        lines.push_back(i < 29 ? "Many letters on this line" : "A");
    PutScript(ReferenceImage, lines);
    HWND window = StartWith(ReferenceImage, ReferenceImage);
    // No erase by the window system: the painter's own fill clears page 0.
    ViewState.pageIndex = 1;
    InvalidateRect(window, NULL, FALSE);
    UpdateWindow(window);
    const standin::Canvas& canvas = standin::ClientCanvas(window);
    // Page 1 begins with the short line 29: where page 0 had letters, all is black.
    EXPECT_EQ(CodeAt(canvas, 0, 9), TextToRomCode('A'));
    for (int y = 10; y < 10 + 18; ++y)
        for (int x = 100 + 100; x < canvas.width; ++x)
            ASSERT_EQ(canvas.At(x, y), 0u) << x << "," << y;
}

TEST_F(PagePainterTest, SampleLineGoesToTextOut)
{
    HWND window = StartWith(ReferenceImage, ReferenceImage);
    ASSERT_EQ(standin::TextOuts().size(), 1u);
    const standin::TextOutRecord& record = standin::TextOuts()[0];
    EXPECT_EQ(record.x, 10);
    EXPECT_EQ(record.y, 600);
    std::string expected;
    for (int c = 0xE0; c <= 0xFD; ++c) {
        expected.push_back(static_cast<char>(c));
        expected.push_back(' ');
    }
    EXPECT_EQ(record.text, expected);
    RepaintCost(window);
    EXPECT_EQ(standin::TextOuts().size(), 2u);
}

TEST_F(PagePainterTest, PaintingCostsOnlyTheVisibleCells)
{
    // A zero script with a solid glyph 0 (bytes 0x11: 128 pixels), whose font
    // bytes break the script into three long lines of spaces. Every cell that
    // reaches into the window costs 128 SetPixel calls, and no other does.
    RomImage& image = ReferenceImage;
    for (int i = 0; i < 32; ++i) {
        image.bytes[FontSheetBase + i] = 0x11;
        image.bytes[FontSheetBase + 1024 + i] = 0x11;
    }
    HWND window = StartWith(image, image);
    struct {
        int width, height;
        uint64_t cells;
    } cases[] = {
        {792, 573, 3 * 61}, // columns 9 to 69 of lines 0 to 2
        {300, 40, 2 * 11},  // columns 9 to 19 of lines 0 and 1
        {190, 573, 0},      // column 9 begins at x 190
        {191, 573, 3 * 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        standin::SetClientSize(window, c.width, c.height);
        for (int working = 0; working < 2; ++working) {
            ViewState.showWorking = working;
            EXPECT_EQ(RepaintCost(window), c.cells * 128);
        }
        EXPECT_EQ(ViewState.PageTable[1], RomImageSize);
    }
}

TEST_F(PagePainterTest, WideLineIsCutAtTheWindowEdge)
{
    PutScript(ReferenceImage, {std::string(300, 'e')});
    HWND window = StartWith(ReferenceImage, ReferenceImage);
    const standin::Canvas& canvas = standin::ClientCanvas(window);
    // Column 69 starts at x 790: two of its pixel columns are inside.
    EXPECT_EQ(canvas.At(790, 10 + 1), 0x404040u);
    EXPECT_EQ(canvas.At(791, 10 + 1), 0x404040u);
    EXPECT_EQ(CodeAt(canvas, 0, 68), TextToRomCode('e'));
}

}  // namespace
