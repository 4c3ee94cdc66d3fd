#include "view/page_layout.h"

#include "rom/char_table.h"
#include "rom/rom_layout.h"
#include "rom/script_scan.h"
#include "tests/unit/support/view_test_support.h"

#include <map>

namespace {

using testing_support::PutScriptString;
using testing_support::PutUnit;
using view_testing::FillControlUnits;
using view_testing::ManyLines;
using view_testing::OffsetCodes;
using view_testing::PutScript;
using view_testing::ViewTest;

// Cells of a 792 x 573 client area with the page's origin: 32 lines, 70 columns.
constexpr CellArea WindowCells = {0, 32, 0, 70};
// Enough columns for every line of the small crafted scripts.
constexpr CellArea WideCells = {0, 30, 0, 1000};

// One line of a layout: the glyph code per column, -1 where nothing is drawn.
std::vector<int> LineCodes(const PageLayout& layout, int line)
{
    std::vector<int> codes;
    for (const GlyphCall& glyph : layout.glyphs) {
        if (glyph.line != line)
            continue;
        if (glyph.column >= static_cast<int>(codes.size()))
            codes.resize(glyph.column + 1, -1);
        EXPECT_EQ(codes[glyph.column], -1) << "cell drawn twice";
        codes[glyph.column] = glyph.code;
    }
    return codes;
}

// The codes a line of `text` at `offset` shows: offset digits, colon, blank, characters.
std::vector<int> ExpectedLine(int32_t offset, const std::string& text)
{
    std::vector<int> codes = OffsetCodes(offset);
    codes.push_back(-1);
    for (unsigned char c : text)
        codes.push_back(TextToRomCode(c));
    return codes;
}

std::map<int, int32_t> EntryMap(const PageLayout& layout)
{
    std::map<int, int32_t> entries;
    for (const PageEntry& entry : layout.entries)
        entries[entry.index] = entry.offset;
    return entries;
}

class PageLayoutTest : public ViewTest {};

TEST_F(PageLayoutTest, OffsetDigitsAndColonShowTheirCharacters)
{
    const int expected[16] = {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 25, 26, 27, 28, 29, 30};
    for (int digit = 0; digit < 16; ++digit) {
        SCOPED_TRACE(digit);
        EXPECT_EQ(OffsetDigitCode(digit), expected[digit]);
        EXPECT_EQ(RomCodeToText(static_cast<uint8_t>(OffsetDigitCode(digit))), "0123456789ABCDEF"[digit]);
    }
    // The offset is followed by the glyph of a colon, then a blank cell.
    const std::vector<int> line0 = LineCodes(LayOutPage(InitialViewState(), reference_, working_, WindowCells), 0);
    ASSERT_GE(line0.size(), 9u);
    EXPECT_EQ(RomCodeToText(static_cast<uint8_t>(line0[7])), ':');
    EXPECT_EQ(line0[8], -1);
}

TEST_F(PageLayoutTest, LineStartsWithItsOffsetInDigitGlyphs)
{
    struct {
        int32_t offset;
        std::vector<int> codes;
    } cases[] = {
        {0x94460, {11, 11, 20, 15, 15, 17, 11, 21}},
        {0x7210C0, {11, 18, 13, 12, 11, 27, 11, 21}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.offset);
        ScriptViewState state = InitialViewState();
        state.PageTable[0] = c.offset;
        PageLayout layout = LayOutPage(state, reference_, working_, WindowCells);
        std::vector<int> line0 = LineCodes(layout, 0);
        line0.resize(8);
        EXPECT_EQ(line0, c.codes);
    }
}

TEST_F(PageLayoutTest, LinesShowOneScriptStringEach)
{
    // Column 8 stays blank; a run of control units between strings is skipped.
    std::vector<std::string> lines = {"Hello", "", "A", "Wide world"};
    std::vector<int32_t> offsets = PutScript(reference_, lines);
    PageLayout layout = LayOutPage(InitialViewState(), reference_, working_, WideCells);
    // The empty string is a second control unit: the skip jumps over it.
    EXPECT_EQ(LineCodes(layout, 0), ExpectedLine(offsets[0], "Hello"));
    EXPECT_EQ(LineCodes(layout, 1), ExpectedLine(offsets[2], "A"));
    EXPECT_EQ(LineCodes(layout, 2), ExpectedLine(offsets[3], "Wide world"));
}

TEST_F(PageLayoutTest, PageThatStartsOnAControlUnit)
{
    std::vector<int32_t> offsets = PutScript(reference_, {"AB", "CD"});
    ScriptViewState state = InitialViewState();
    state.PageTable[0] = offsets[0] + 4;  // the control unit after "AB"
    PageLayout layout = LayOutPage(state, reference_, working_, WideCells);
    EXPECT_EQ(LineCodes(layout, 0), OffsetCodes(offsets[0] + 4));
    EXPECT_EQ(LineCodes(layout, 1), ExpectedLine(offsets[1], "CD"));
}

TEST_F(PageLayoutTest, PageStartInsideAStringShowsTheRestOfIt)
{
    std::vector<int32_t> offsets = PutScript(reference_, {"ABCD", "E"});
    ScriptViewState state = InitialViewState();
    state.PageTable[0] = offsets[0] + 4;
    PageLayout layout = LayOutPage(state, reference_, working_, WideCells);
    EXPECT_EQ(LineCodes(layout, 0), ExpectedLine(offsets[0] + 4, "CD"));
    EXPECT_EQ(LineCodes(layout, 1), ExpectedLine(offsets[1], "E"));
}

TEST_F(PageLayoutTest, StringThatRunsToTheImageEnd)
{
    // After the last unit nothing is read: the lines after it draw nothing at
    // all and the next page is recorded at the image end.
    PutScript(reference_, {"AB"});
    int32_t last = RomImageSize - 6;
    PutScriptString(reference_, last - 2, "", 0xFF00);
    PutUnit(reference_, last, TextToRomCode('X'));
    PutUnit(reference_, last + 2, TextToRomCode('Y'));
    PutUnit(reference_, last + 4, TextToRomCode('Z'));
    ScriptViewState state = InitialViewState();
    state.PageTable[0] = last - 2;
    PageLayout layout = LayOutPage(state, reference_, working_, WideCells);

    EXPECT_EQ(LineCodes(layout, 0), OffsetCodes(last - 2));
    EXPECT_EQ(LineCodes(layout, 1), ExpectedLine(last, "XYZ"));
    for (const GlyphCall& glyph : layout.glyphs)
        EXPECT_LE(glyph.line, 1);
    EXPECT_EQ(EntryMap(layout), (std::map<int, int32_t>{{1, RomImageSize}}));
}

TEST_F(PageLayoutTest, ZeroImageIsOneLongLineCutAtTheWindowEdge)
{
    // Every unit of a zero image is a space: page 0 is one line to the image
    // end, of which only the 61 cells inside the window get glyphs.
    PageLayout layout = LayOutPage(InitialViewState(), reference_, working_, WindowCells);
    std::vector<int> expected = OffsetCodes(FirstPageOffset);
    expected.push_back(-1);
    expected.resize(70, 0);
    EXPECT_EQ(LineCodes(layout, 0), expected);
    EXPECT_EQ(layout.glyphs.size(), 8u + 61u);
    EXPECT_EQ(EntryMap(layout), (std::map<int, int32_t>{{1, RomImageSize}}));
}

TEST_F(PageLayoutTest, CellsOutsideTheAreaGetNoGlyphs)
{
    std::vector<int32_t> offsets = PutScript(reference_, ManyLines(40));
    CellArea area = {2, 4, 5, 10};
    PageLayout layout = LayOutPage(InitialViewState(), reference_, working_, area);
    // Lines 2 and 3: digits 5 and 6, the colon, and the one character at column 9.
    ASSERT_EQ(layout.glyphs.size(), 8u);
    for (const GlyphCall& glyph : layout.glyphs) {
        EXPECT_TRUE(glyph.line == 2 || glyph.line == 3);
        EXPECT_TRUE(glyph.column >= 5 && glyph.column < 10 && glyph.column != 8);
    }
    // The recorded start does not depend on what is visible.
    EXPECT_EQ(EntryMap(layout), (std::map<int, int32_t>{{1, offsets[29]}}));
}

TEST_F(PageLayoutTest, ConsecutivePagesShareALine)
{
    std::vector<std::string> lines = ManyLines(100);
    std::vector<int32_t> offsets = PutScript(reference_, lines);
    ScriptViewState state = InitialViewState();
    PageLayout page0 = LayOutPage(state, reference_, working_, WideCells);
    EXPECT_EQ(EntryMap(page0), (std::map<int, int32_t>{{1, offsets[29]}}));
    RecordPageEntries(state, page0.entries);
    EXPECT_EQ(state.PageTable[1], offsets[29]);
    EXPECT_EQ(state.recordedThrough, 1);

    state.pageIndex = 1;
    PageLayout page1 = LayOutPage(state, reference_, working_, WideCells);
    EXPECT_EQ(LineCodes(page1, 0), LineCodes(page0, 29));
    EXPECT_EQ(LineCodes(page1, 0), ExpectedLine(offsets[29], lines[29]));
    EXPECT_EQ(LineCodes(page1, 29), ExpectedLine(offsets[58], lines[58]));
    EXPECT_EQ(EntryMap(page1), (std::map<int, int32_t>{{2, offsets[58]}}));
}

TEST_F(PageLayoutTest, WorkingViewKeepsTheReferenceLines)
{
    // Reference "ABCD" / "EF"; the working copy has another text, a control
    // unit, a code of 93 and a unit with a high byte inside the same extent,
    // and its own line break where the reference has none.
    std::vector<int32_t> offsets = PutScript(reference_, {"ABCD", "EF"});
    PutScript(working_, {"W", "Y", "Z"});
    int32_t s = offsets[0];
    PutUnit(working_, s + 0, TextToRomCode('w'));
    PutUnit(working_, s + 2, 0xFF41);  // a control unit in the working copy
    PutUnit(working_, s + 4, 0x005D);  // code 93
    PutUnit(working_, s + 6, 0x8000);  // high byte set, low byte 0
    PutUnit(working_, offsets[1], 0x00FF);
    PutUnit(working_, offsets[1] + 2, TextToRomCode('q'));

    ScriptViewState state = InitialViewState();
    state.showWorking = true;
    PageLayout working = LayOutPage(state, reference_, working_, WideCells);
    state.showWorking = false;
    PageLayout reference = LayOutPage(state, reference_, working_, WideCells);

    std::vector<int> line0 = OffsetCodes(s);
    line0.insert(line0.end(), {-1, TextToRomCode('w'), 0x41, 93, 0});
    EXPECT_EQ(LineCodes(working, 0), line0);
    std::vector<int> line1 = OffsetCodes(offsets[1]);
    line1.insert(line1.end(), {-1, 0xFF, TextToRomCode('q')});
    EXPECT_EQ(LineCodes(working, 1), line1);
    EXPECT_EQ(LineCodes(reference, 0), ExpectedLine(s, "ABCD"));
    EXPECT_EQ(EntryMap(working), EntryMap(reference));
}

TEST_F(PageLayoutTest, UnrecordedPagesAreLaidOutFirst)
{
    // Page 3 asked for with only entry 0 recorded: entries 1 to 3 are worked
    // out from page 0 on, never read as the zero they held.
    std::vector<std::string> lines = ManyLines(200);
    std::vector<int32_t> offsets = PutScript(reference_, lines);
    ScriptViewState jumped = InitialViewState();
    jumped.pageIndex = 3;
    PageLayout layout = LayOutPage(jumped, reference_, working_, WideCells);
    EXPECT_EQ(EntryMap(layout),
              (std::map<int, int32_t>{{1, offsets[29]}, {2, offsets[58]}, {3, offsets[87]}, {4, offsets[116]}}));
    EXPECT_EQ(LineCodes(layout, 0), ExpectedLine(offsets[87], lines[87]));

    // The same as painting each page in turn.
    ScriptViewState stepped = InitialViewState();
    for (int page = 0; page < 3; ++page) {
        stepped.pageIndex = page;
        RecordPageEntries(stepped, LayOutPage(stepped, reference_, working_, WideCells).entries);
    }
    stepped.pageIndex = 3;
    PageLayout steppedLayout = LayOutPage(stepped, reference_, working_, WideCells);
    ASSERT_EQ(steppedLayout.glyphs.size(), layout.glyphs.size());
    for (size_t i = 0; i < layout.glyphs.size(); ++i) {
        EXPECT_EQ(steppedLayout.glyphs[i].line, layout.glyphs[i].line);
        EXPECT_EQ(steppedLayout.glyphs[i].column, layout.glyphs[i].column);
        EXPECT_EQ(steppedLayout.glyphs[i].code, layout.glyphs[i].code);
    }
    RecordPageEntries(jumped, layout.entries);
    RecordPageEntries(stepped, steppedLayout.entries);
    EXPECT_EQ(jumped.recordedThrough, 4);
    EXPECT_EQ(stepped.recordedThrough, 4);
    for (int k = 0; k < PageTableSize; ++k)
        ASSERT_EQ(jumped.PageTable[k], stepped.PageTable[k]) << "entry " << k;
}

TEST_F(PageLayoutTest, RecordedEntriesAreNotWorkedOutAgain)
{
    // An entry recorded earlier is taken as it is: the table is what tells.
    PutScript(reference_, ManyLines(100));
    ScriptViewState state = InitialViewState();
    state.PageTable[1] = FirstPageOffset + 8;
    state.recordedThrough = 1;
    state.pageIndex = 1;
    PageLayout layout = LayOutPage(state, reference_, working_, WideCells);
    ASSERT_EQ(layout.entries.size(), 1u);
    EXPECT_EQ(layout.entries[0].index, 2);
    EXPECT_EQ(LineCodes(layout, 0), ExpectedLine(FirstPageOffset + 8, "C"));
}

TEST_F(PageLayoutTest, PagesRunOutAtTheImageEnd)
{
    // 35 lines, then control units to the end: page 1 shows lines 29 to 34
    // and nothing below; its next page starts at the image end.
    std::vector<std::string> lines = ManyLines(35);
    std::vector<int32_t> offsets = PutScript(reference_, lines);
    FillControlUnits(reference_, offsets[34] + 4, RomImageSize);
    ScriptViewState state = InitialViewState();
    state.pageIndex = 1;
    PageLayout layout = LayOutPage(state, reference_, working_, WideCells);
    for (int line = 0; line < 6; ++line)
        EXPECT_EQ(LineCodes(layout, line), ExpectedLine(offsets[29 + line], lines[29 + line]));
    for (int line = 6; line < 30; ++line)
        EXPECT_TRUE(LineCodes(layout, line).empty()) << "line " << line;
    EXPECT_EQ(EntryMap(layout), (std::map<int, int32_t>{{1, offsets[29]}, {2, RomImageSize}}));
}

}  // namespace

// A moved line is drawn in the working view from where it now is, under its
// own offset, with its length there; the reference view, the other lines and
// the page starts stay as they are.
TEST_F(PageLayoutTest, WorkingViewDrawsAMovedLineFromItsNewPlace)
{
    std::vector<int32_t> offsets = PutScript(reference_, {"HELLO", "WORLD", "STAY"});
    PutScript(working_, {"HELLO", "WORLD", "STAY"});
    constexpr int32_t There = 0x700000;
    PutScriptString(working_, There, "HALLO WELT");
    const MovedLines moved = {{offsets[0], There, 5}, {offsets[1], There + 12, 4}};

    ScriptViewState state = InitialViewState();
    state.showWorking = true;
    PageLayout working = LayOutPage(state, reference_, working_, WideCells, moved);
    EXPECT_EQ(LineCodes(working, 0), ExpectedLine(offsets[0], "HALLO"));
    EXPECT_EQ(LineCodes(working, 1), ExpectedLine(offsets[1], "WELT"));
    EXPECT_EQ(LineCodes(working, 2), ExpectedLine(offsets[2], "STAY"));
    EXPECT_EQ(EntryMap(working), EntryMap(LayOutPage(state, reference_, working_, WideCells)));

    state.showWorking = false;
    PageLayout reference = LayOutPage(state, reference_, working_, WideCells, moved);
    EXPECT_EQ(LineCodes(reference, 0), ExpectedLine(offsets[0], "HELLO"));
    EXPECT_EQ(LineCodes(reference, 1), ExpectedLine(offsets[1], "WORLD"));
}

// Without moved lines the working view is what it was; a moved place that
// runs past the image end shows only the units inside it.
TEST_F(PageLayoutTest, MovedLinesLeaveOtherPagesAndTheImageEndAlone)
{
    std::vector<int32_t> offsets = PutScript(reference_, {"ABC", "DEF"});
    PutScript(working_, {"XYZ", "UVW"});
    ScriptViewState state = InitialViewState();
    state.showWorking = true;
    const std::vector<int> unmoved = LineCodes(LayOutPage(state, reference_, working_, WideCells), 0);
    EXPECT_EQ(unmoved, ExpectedLine(offsets[0], "XYZ"));
    EXPECT_EQ(LineCodes(LayOutPage(state, reference_, working_, WideCells, {{offsets[0] + 2, 0x700000, 3}}), 0),
              unmoved);

    PutUnit(working_, RomImageSize - 4, TextToRomCode('Q'));
    PutUnit(working_, RomImageSize - 2, TextToRomCode('R'));
    PageLayout layout = LayOutPage(state, reference_, working_, WideCells, {{offsets[1], RomImageSize - 4, 9}});
    EXPECT_EQ(LineCodes(layout, 1), ExpectedLine(offsets[1], "QR"));
}
