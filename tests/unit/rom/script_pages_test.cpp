/*
 * Checks how script text in the reference image is cut into lines and pages. Each image test
 * writes a small script with PutScript, which returns the offsets where its lines begin, and
 * compares the results with those offsets. The last test needs no image: it maps a line's number
 * to a page and a line on it, under the same rule that neighbouring pages share one line.
 */
#include "rom/script_pages.h"

#include "rom/rom_layout.h"
#include "tests/unit/support/view_test_support.h"

#include <vector>

namespace {

using view_testing::ManyLines;
using view_testing::PutScript;

class ScriptPagesTest : public testing_support::ImagePairTest {};

TEST_F(ScriptPagesTest, NextLineStartFollowsTheReference)
{
    // The two empty strings add no line of their own: from the start of AB, from its second
    // character or from an empty string, the next line is C.
    std::vector<int32_t> offsets = PutScript(reference_, {"AB", "", "", "C"});
    struct {
        int32_t from, expected;
    } cases[] = {
        {offsets[0], offsets[3]},
        {offsets[0] + 2, offsets[3]},
        {offsets[1], offsets[3]},
        {RomImageSize, RomImageSize},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.from);
        EXPECT_EQ(NextLineStart(reference_, c.from), c.expected);
    }
}

TEST_F(ScriptPagesTest, LineAtGivesTheTextEndAndTheNextLine)
{
    std::vector<int32_t> offsets = PutScript(reference_, {"ABC", "D"});
    const LineBounds first = LineAt(reference_, offsets[0]);
    // A character takes two bytes, so the text of ABC ends 6 bytes after its start; the next line
    // begins at its own offset, not necessarily at that end.
    EXPECT_EQ(first.end, offsets[0] + 6);
    EXPECT_EQ(first.next, offsets[1]);
    // At the end of the image there is no line, and both bounds stay there instead of running past
    // it.
    const LineBounds end = LineAt(reference_, RomImageSize);
    EXPECT_EQ(end.end, RomImageSize);
    EXPECT_EQ(end.next, RomImageSize);
}

// The walk visits each line once, in order, until the visitor stops it, and
// says where the line after the last one visited begins.
TEST_F(ScriptPagesTest, WalkLinesVisitsLinesInOrderUntilTold)
{
    std::vector<int32_t> offsets = PutScript(reference_, {"A", "BB", "CCC", "D", "E"});
    std::vector<int32_t> starts, ends;
    // The limit of 10 exceeds the five lines, so only the visitor can end this walk early.
    const int32_t after = WalkLines(reference_, offsets[0], 10, [&](int32_t k, int32_t start, int32_t end) {
        EXPECT_EQ(k, static_cast<int32_t>(starts.size()));
        if (k == 3)
            return false;
        starts.push_back(start);
        ends.push_back(end);
        return true;
    });
    EXPECT_EQ(starts, (std::vector<int32_t>{offsets[0], offsets[1], offsets[2]}));
    EXPECT_EQ(ends, (std::vector<int32_t>{offsets[0] + 2, offsets[1] + 4, offsets[2] + 6}));
    EXPECT_EQ(after, offsets[3]);
}

TEST_F(ScriptPagesTest, NextPageStartIsTheLastLineOfThePage)
{
    std::vector<int32_t> offsets = PutScript(reference_, ManyLines(3 * LinesPerPage));
    // The step is NextPageLine, not LinesPerPage, because a page's last line is shown again as the
    // first of the next.
    EXPECT_EQ(NextPageStart(reference_, offsets[0]), offsets[NextPageLine]);
    EXPECT_EQ(NextPageStart(reference_, offsets[NextPageLine]), offsets[2 * NextPageLine]);
    EXPECT_EQ(NextPageStart(reference_, RomImageSize), RomImageSize);
}

TEST(ScriptPlacesTest, FirstShownPlaceCountsTheSharedLineWithTheEarlierPage)
{
    struct {
        int32_t k;
        PagePlace place;
    } cases[] = {
        {0, {0, 0}},
        {NextPageLine, {0, NextPageLine}}, // also line 0 of page 1, listed with page 0
        {LinesPerPage, {1, 1}},
        {LinesPerPage + NextPageLine - 1, {1, NextPageLine}},
        {LinesPerPage + NextPageLine, {2, 1}},
        {ReachableLineCount - 1, {LastPageIndex, NextPageLine}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.k);
        EXPECT_EQ(FirstShownPlace(c.k).page, c.place.page);
        EXPECT_EQ(FirstShownPlace(c.k).line, c.place.line);
    }
}

}  // namespace
