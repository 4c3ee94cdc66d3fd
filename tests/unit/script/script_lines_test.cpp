#include "script/script_lines.h"
#include "rom/rom_layout.h"

#include "rom/script_scan.h"
#include "tests/unit/support/test_support.h"
#include "view/page_layout.h"
#include "view/view_state.h"

#include <gtest/gtest.h>

#include <cstring>

using testing_support::ImagePairTest;
using testing_support::PutScriptString;
using testing_support::PutUnit;

namespace {

constexpr int32_t ReachableLines = LinesPerPage + LastPageIndex * NextPageLine;

class ScriptLinesTest : public ImagePairTest {
protected:
    // Short strings "ab" each ended by one control unit, from the first page
    // offset on and far past what the view can reach.
    void FillWithShortLines()
    {
        int32_t pos = FirstPageOffset;
        for (int32_t i = 0; i < ReachableLines + 100; ++i)
            pos = PutScriptString(reference_, pos, "ab");
    }
};

// The page starts the view records while paging from page 0 to the last page.
std::vector<int32_t> ViewPageStarts(const RomImage& reference)
{
    ScriptViewState state = {};
    state.PageTable[0] = FirstPageOffset;
    std::vector<int32_t> starts = {FirstPageOffset};
    for (const PageEntry& entry : EntriesUpTo(state, reference, LastPageIndex))
        starts.push_back(entry.offset);
    return starts;
}

TEST_F(ScriptLinesTest, EveryReachableLineOnceWithThePageWhereTheViewFirstShowsIt)
{
    FillWithShortLines();
    const std::vector<ScriptLine> lines = ScriptLines(reference_);
    ASSERT_EQ(lines.size(), static_cast<size_t>(ReachableLines));
    // Each line of the view's page k is listed in order, and line 0 of every
    // page after the first is the earlier page's line 29.
    const std::vector<int32_t> starts = ViewPageStarts(reference_);
    size_t next = 0;
    for (int32_t page = 0; page <= LastPageIndex; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        int32_t pos = starts[static_cast<size_t>(page)];
        for (int32_t line = 0; line < LinesPerPage; ++line, pos = NextLineStart(reference_, pos)) {
            if (page > 0 && line == 0) {
                EXPECT_EQ(lines[next - 1].offset, pos);
                EXPECT_EQ(lines[next - 1].line, NextPageLine);
                continue;
            }
            ASSERT_LT(next, lines.size());
            EXPECT_EQ(lines[next].offset, pos);
            EXPECT_EQ(lines[next].page, page);
            EXPECT_EQ(lines[next].line, line);
            EXPECT_EQ(lines[next].length, 2);
            ++next;
        }
    }
    EXPECT_EQ(lines.back().page, LastPageIndex);
    EXPECT_EQ(lines.back().line, NextPageLine);
}

// Units near each edge of the rule (below 93, high byte set, top bit set) in
// seeded runs of 1 to 9, so that runs start at every place of a block of
// four units, from `from` to `to`.
void FillWithNoise(RomImage& image, int32_t from, int32_t to)
{
    const uint16_t kinds[] = {0x0000, 0x005C, 0x0041, 0x005D, 0x00FF, 0x0100, 0x015C, 0x7FFF, 0x8000, 0x805C, 0xFFFF};
    uint32_t seed = 12345;
    auto next = [&seed]() { return seed = seed * 1103515245u + 12345u, seed >> 16; };
    for (int32_t at = from; at < to;) {
        const uint16_t unit = kinds[next() % (sizeof kinds / sizeof kinds[0])];
        for (uint32_t run = 1 + next() % 9; run > 0 && at < to; --run, at += 2)
            PutUnit(image, at, unit);
    }
}

// The lines as the scans give them, one NextLineStart after another.
void ExpectLinesOfTheScans(const RomImage& reference, const std::vector<ScriptLine>& lines)
{
    int32_t pos = FirstPageOffset;
    for (const ScriptLine& line : lines) {
        ASSERT_EQ(line.offset, pos);
        ASSERT_EQ(line.length, (FindStringEnd(reference, pos) - pos) / 2) << pos;
        pos = NextLineStart(reference, pos);
    }
}

// The walk reads four units at a time; it must end strings and control runs
// exactly where the scans do, for every kind of unit and at the image end.
TEST_F(ScriptLinesTest, LinesEndWhereTheScansSayOverNoise)
{
    FillWithNoise(reference_, 0, RomImageSize);
    const std::vector<ScriptLine> lines = ScriptLines(reference_);
    EXPECT_EQ(lines.size(), static_cast<size_t>(ReachableLines));
    ExpectLinesOfTheScans(reference_, lines);
}

TEST_F(ScriptLinesTest, TheLastLineEndsAtTheImageEndWhereverItFalls)
{
    for (int32_t tail : {0, 2, 4, 6, 8}) {
        SCOPED_TRACE("control units in the last " + std::to_string(tail) + " bytes");
        std::memset(reference_.bytes + FirstPageOffset, 0xFF, RomImageSize - FirstPageOffset);
        FillWithNoise(reference_, RomImageSize - 4000, RomImageSize - 40);
        const int32_t last = RomImageSize - 12 - tail;
        for (int32_t at = last; at < RomImageSize - tail; at += 2)
            PutUnit(reference_, at, 0x0005);
        const std::vector<ScriptLine> lines = ScriptLines(reference_);
        ExpectLinesOfTheScans(reference_, lines);
        EXPECT_EQ(NextLineStart(reference_, lines.back().offset), RomImageSize);
        EXPECT_EQ(lines.back().offset, last);
        EXPECT_EQ(lines.back().length, 6);
    }
}

TEST_F(ScriptLinesTest, LineLengthsAndControlRunsAreJudgedInTheReference)
{
    // Page 0 begins on a control unit: line 0 has no characters; line 1
    // begins at the next character unit after the run of control units.
    PutUnit(reference_, FirstPageOffset, 0xFFFF);
    PutUnit(reference_, FirstPageOffset + 2, 0x0100);
    int32_t pos = PutScriptString(reference_, FirstPageOffset + 4, "Hello", 0x005D);
    PutUnit(reference_, pos, 0x8000);
    // The rest of the image is zero: one long string of spaces to the end.
    const std::vector<ScriptLine> lines = ScriptLines(reference_);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].offset, FirstPageOffset);
    EXPECT_EQ(lines[0].length, 0);
    EXPECT_EQ(lines[1].offset, FirstPageOffset + 4);
    EXPECT_EQ(lines[1].length, 5);
    EXPECT_EQ(lines[2].offset, pos + 2);
    EXPECT_EQ(lines[2].length, (RomImageSize - pos - 2) / 2);
}

TEST_F(ScriptLinesTest, ScriptEndingInControlUnitsListsNothingAtTheImageEnd)
{
    FillWithShortLines();
    const int32_t last = RomImageSize - 8;
    std::memset(reference_.bytes + FirstPageOffset + 6 * 10, 0xFF, last - FirstPageOffset - 6 * 10);
    PutScriptString(reference_, last, "xyz", 0xFFFF);  // three units end the image; the last is a control
    const std::vector<ScriptLine> lines = ScriptLines(reference_);
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines.back().offset, last);
    EXPECT_EQ(lines.back().length, 3);
}

TEST_F(ScriptLinesTest, RangeKeepsLinesStartingFromFromAndBeforeTo)
{
    FillWithShortLines();
    const std::vector<ScriptLine> all = ScriptLines(reference_);
    struct Case {
        const char* name;
        ByteSpan range;
        size_t first; // index into all
        size_t count;
    } cases[] = {
        {"whole image", WholeImage, 0, all.size()},
        {"from a line start", {all[40].offset, RomImageSize}, 40, all.size() - 40},
        {"from inside a line", {all[40].offset + 2, RomImageSize}, 41, all.size() - 41},
        {"to is not included", {0, all[40].offset}, 0, 40},
        {"to inside a line", {all[5].offset, all[40].offset + 2}, 5, 36},
        {"empty", {all[7].offset, all[7].offset}, 0, 0},
        {"before the script", {0, FirstPageOffset}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<ScriptLine> lines = ScriptLines(reference_, c.range);
        ASSERT_EQ(lines.size(), c.count);
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].offset, all[c.first + i].offset);
            EXPECT_EQ(lines[i].page, all[c.first + i].page);
            EXPECT_EQ(lines[i].line, all[c.first + i].line);
        }
    }
}

TEST_F(ScriptLinesTest, LineUnitsReadWholeUnitsOfEitherImage)
{
    PutScriptString(reference_, FirstPageOffset, "abc", 0xFF00);
    PutUnit(working_, FirstPageOffset, 0x1234);
    PutUnit(working_, FirstPageOffset + 2, 0x005C);
    PutUnit(working_, FirstPageOffset + 4, 0x00FF);
    const ScriptLine line = ScriptLines(reference_).front();
    EXPECT_EQ(LineUnits(working_, line), (std::vector<uint16_t>{0x1234, 0x005C, 0x00FF}));
    EXPECT_EQ(LineUnits(reference_, line), (std::vector<uint16_t>{53, 54, 55}));
}

}  // namespace
