/*
 * Checks that a moved line is found by its exact original offset, with null for an offset between,
 * before or after the entries and for an empty list.
 */
#include "rom/moved_lines.h"

#include <gtest/gtest.h>

namespace {

TEST(MovedLinesTest, FindsOnlyALineThatStartsAtTheOffset)
{
    const MovedLines moved = {{0x100, 0x700000, 3}, {0x108, 0x700008, 5}, {0x2000, 0x700100, 1}};
    struct Case {
        int32_t offset;
        int32_t workingOffset; // -1: not found
    };
    // 0x102 falls between the first two entries: a search that lands on the nearest entry must
    // still compare its offset before returning it.
    const Case cases[] = {
        {0x100, 0x700000}, {0x108, 0x700008}, {0x2000, 0x700100},               // each entry
        {0x0FE, -1},       {0x102, -1},       {0x1FFE, -1},       {0x2002, -1}, // around them
        {0, -1},           {-2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        const MovedLine* found = FindMovedLine(moved, c.offset);
        if (c.workingOffset < 0) {
            EXPECT_EQ(found, nullptr);
        } else {
            // This stops the test on null, since the next lines read through the pointer.
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->offset, c.offset);
            EXPECT_EQ(found->workingOffset, c.workingOffset);
        }
    }
    EXPECT_EQ(FindMovedLine({}, 0x100), nullptr);
}

} // namespace
