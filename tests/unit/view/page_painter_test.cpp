#include "view/page_painter.h"

#include "rom/char_table.h"
#include "rom/rom_layout.h"
#include "tests/unit/support/view_test_support.h"
#include "view/view_keys.h"

#include <bitset>
#include <string>

namespace {

using view_testing::CanvasLine;
using view_testing::CodeAt;
using view_testing::LitPixels;
using view_testing::OffsetCodes;
using view_testing::OneLetterLine;
using view_testing::PutScript;
using view_testing::RecordingTarget;
using view_testing::ViewTest;
using view_testing::PutCapitalAndSmallLetterScripts;

// The client area of the 800 x 600 main window.
const int32_t ClientWidth = 792;
const int32_t ClientHeight = 573;

class PagePainterTest : public ViewTest {
protected:
    // One paint of the view, as the window paints it after its black fill.
    RgbCanvas Paint(ScriptViewState& view, int32_t width = ClientWidth, int32_t height = ClientHeight)
    {
        RgbCanvas canvas(width, height);
        PaintScriptPage(view, reference_, working_, canvas.Area(), canvas);
        return canvas;
    }

    ScriptViewState Press(const ScriptViewState& view, int key)
    {
        return ApplyViewKey(view, reference_, key).state;
    }
};

TEST_F(PagePainterTest, PageShowsExactlyItsGlyphsOnBlack)
{
    // Every cell of the window holds the glyph the page puts there, and no
    // other pixel is lit: the code font lights popcount(code) + 8 + 1 pixels.
    std::vector<std::string> lines;
    for (int i = 0; i < 40; ++i)
        lines.push_back(std::string(i % 7, static_cast<char>('a' + i % 20)) + "Z?");
    std::vector<int32_t> offsets = PutScript(reference_, lines);
    ScriptViewState view = InitialViewState();
    RgbCanvas canvas = Paint(view);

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
    EXPECT_EQ(LitPixels(canvas), lit);
    EXPECT_EQ(view.PageTable[1], offsets[29]) << "the paint records where page 1 begins";
}

TEST_F(PagePainterTest, KeysBetweenPaintsPageAndSwitchTheImages)
{
    std::vector<int32_t> offsets = PutCapitalAndSmallLetterScripts(reference_, working_, 200);
    ScriptViewState view = InitialViewState();
    const RgbCanvas firstPage = Paint(view);
    EXPECT_EQ(CanvasLine(firstPage, 0), OneLetterLine(offsets[0], 'A'));
    EXPECT_EQ(CanvasLine(firstPage, 29), OneLetterLine(offsets[29], 'D'));

    view = Press(view, ArrowDownKey);
    RgbCanvas canvas = Paint(view);
    EXPECT_EQ(CanvasLine(canvas, 0), OneLetterLine(offsets[29], 'D'));
    EXPECT_EQ(CanvasLine(canvas, 29), OneLetterLine(offsets[58], 'G'));

    // Right: the same lines with the working copy's small letters.
    view = Press(view, ArrowRightKey);
    canvas = Paint(view);
    EXPECT_EQ(CanvasLine(canvas, 0), OneLetterLine(offsets[29], 'd'));
    EXPECT_EQ(CanvasLine(canvas, 29), OneLetterLine(offsets[58], 'g'));

    view = Press(Press(view, ArrowRightKey), ArrowUpKey);
    EXPECT_TRUE(Paint(view).Pixels() == firstPage.Pixels());
}

TEST_F(PagePainterTest, DownsBeforeOneRepaintShowWhatDownsWithRepaintsShow)
{
    std::vector<int32_t> offsets = PutCapitalAndSmallLetterScripts(reference_, working_, 200);
    ScriptViewState together = InitialViewState();
    Paint(together);
    for (int i = 0; i < 3; ++i)
        together = Press(together, ArrowDownKey);
    const RgbCanvas once = Paint(together);
    EXPECT_EQ(together.pageIndex, 3);
    EXPECT_EQ(CanvasLine(once, 0), OneLetterLine(offsets[87], 'J'));

    ScriptViewState apart = InitialViewState();
    Paint(apart);
    for (int i = 0; i < 3; ++i) {
        apart = Press(apart, ArrowDownKey);
        Paint(apart);
    }
    EXPECT_EQ(apart.pageIndex, 3);
    EXPECT_TRUE(Paint(apart).Pixels() == once.Pixels());
}

TEST_F(PagePainterTest, SampleLineIsTheAccentedLettersSpaced)
{
    char line[SampleLineLength];
    BuildSampleLine(line);
    std::string expected;
    for (int c = 0xE0; c <= 0xFD; ++c) {
        expected.push_back(static_cast<char>(c));
        expected.push_back(' ');
    }
    EXPECT_EQ(std::string(line, SampleLineLength), expected);
}

TEST_F(PagePainterTest, PaintingCostsOnlyTheVisibleCells)
{
    // A zero script with a solid glyph 0 (bytes 0x11: 128 pixels), whose font
    // bytes break the script into three long lines of spaces. Every cell that
    // reaches into the window costs 128 pixel calls, and no other does.
    for (int i = 0; i < 32; ++i) {
        reference_.bytes[FontSheetBase + i] = 0x11;
        reference_.bytes[FontSheetBase + 1024 + i] = 0x11;
    }
    working_ = reference_;
    struct {
        int width, height;
        size_t cells;
    } cases[] = {
        {792, 573, 3 * 61}, // columns 9 to 69 of lines 0 to 2
        {300, 40, 2 * 11},  // columns 9 to 19 of lines 0 and 1
        {190, 573, 0},      // column 9 begins at x 190
        {191, 573, 3 * 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        for (bool working : {false, true}) {
            ScriptViewState view = InitialViewState();
            view.showWorking = working;
            RecordingTarget target;
            PaintScriptPage(view, reference_, working_, {0, 0, c.width, c.height}, target);
            EXPECT_EQ(target.calls.size(), c.cells * 128);
            EXPECT_EQ(view.PageTable[1], RomImageSize);
        }
    }
}

TEST_F(PagePainterTest, WideLineIsCutAtTheWindowEdge)
{
    PutScript(reference_, {std::string(300, 'e')});
    ScriptViewState view = InitialViewState();
    RgbCanvas canvas = Paint(view);
    // Column 69 starts at x 790: two of its pixel columns are inside.
    EXPECT_EQ(canvas.At(790, 10 + 1), 0x404040u);
    EXPECT_EQ(canvas.At(791, 10 + 1), 0x404040u);
    EXPECT_EQ(CodeAt(canvas, 0, 68), TextToRomCode('e'));
}

}  // namespace
