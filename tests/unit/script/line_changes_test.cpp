/*
 * Compares a reference image with a working copy, first for a single line and then summed over
 * groups of pages. The fixture gives both images the same hundred short lines, so the units a test
 * writes into the working image are the only differences.
 */
#include "script/line_changes.h"
#include "rom/rom_layout.h"

#include "tests/unit/support/test_support.h"
#include "view/page_layout.h"
#include "view/view_state.h"

#include <gtest/gtest.h>

#include <cstring>

using testing_support::ImagePairTest;
using testing_support::PutScriptString;
using testing_support::PutUnit;

namespace {

class LineChangesTest : public ImagePairTest {
protected:
    // 100 lines "ab" from the first page offset, then control units.
    void SetUp() override
    {
        ImagePairTest::SetUp();
        // Every unit outside the lines becomes 0xFFFF, a control unit, so no stray text is found
        // after the hundredth line.
        std::memset(reference_.bytes, 0xFF, RomImageSize);
        int32_t pos = FirstPageOffset;
        for (int i = 0; i < 100; ++i)
            pos = PutScriptString(reference_, pos, "ab");
        std::memcpy(working_.bytes, reference_.bytes, RomImageSize);
        lines_ = ScriptLines(reference_);
    }
    // Read from the reference, which the tests leave alone, so the offsets stay valid whatever is
    // written to the working image.
    std::vector<ScriptLine> lines_;
};

TEST_F(LineChangesTest, AnyUnitOfTheLineCountsAndNothingBeyondIt)
{
    // A line from the middle has a neighbour on both sides. "ab" and its control unit take 6
    // bytes: characters at +0 and +2, the control unit at +4, and the previous line's control unit
    // at -2.
    const ScriptLine& line = lines_[5];
    struct Case {
        const char* name;
        int32_t offset;
        uint16_t unit;
        bool changed;
    } cases[] = {
        {"first unit", line.offset, 0x0001, true},
        {"last unit", line.offset + 2, 0x0001, true},
        {"only the high byte", line.offset, 0x0135, true},
        {"the control unit after the line", line.offset + 4, 0xFFFE, false},
        {"the unit before the line", line.offset - 2, 0xFFFE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the previous case, whose change would otherwise still be there.
        std::memcpy(working_.bytes, reference_.bytes, RomImageSize);
        PutUnit(working_, c.offset, c.unit);
        EXPECT_EQ(LineChanged(reference_, working_, line), c.changed);
    }
}

TEST_F(LineChangesTest, SummaryCountsLinesWithCharactersByTheirFirstPage)
{
    // Lines 0 to 29 are page 0, 30 to 58 page 1, 59 to 87 page 2, 88 to 99 page 3.
    for (int index : {0, 29, 30, 88, 99})
        PutUnit(working_, lines_[static_cast<size_t>(index)].offset, 0x0000);
    std::vector<ScriptLine> lines = lines_;
    lines.push_back({RomImageSize - 2, 3, 12, 0}); // no characters: not counted
    const ChangeSummary two = SummarizeChanges(reference_, working_, lines, TextTable::Game(), 2);
    ASSERT_EQ(two.groups.size(), 2u);
    EXPECT_EQ(two.groups[0].firstPage, 0);
    EXPECT_EQ(two.groups[0].lastPage, 1);
    EXPECT_EQ(two.groups[0].lines, 59);
    EXPECT_EQ(two.groups[0].changed, 3);
    EXPECT_EQ(two.groups[1].firstPage, 2);
    EXPECT_EQ(two.groups[1].lines, 41);
    EXPECT_EQ(two.groups[1].changed, 2);
    EXPECT_EQ(two.total.lines, 100);
    EXPECT_EQ(two.total.changed, 5);

    const ChangeSummary ten = SummarizeChanges(reference_, working_, lines, TextTable::Game());
    ASSERT_EQ(ten.groups.size(), 1u);
    // The default group spans ten pages, and its last page is 9 although the lines end on page 3.
    EXPECT_EQ(ten.groups[0].lastPage, 9);
    EXPECT_EQ(ten.groups[0].changed, 5);
}

}  // namespace
