/*
 * Checks half-open byte ranges: which offsets one span holds, and how a list in any order merges
 * into sorted spans with gaps between them.
 */
#include "rom/byte_span.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ByteSpanTest, HoldsItsStartAndNotItsEnd)
{
    const ByteSpan span = {0x10, 0x20};
    EXPECT_TRUE(span.Holds(0x10));
    EXPECT_TRUE(span.Holds(0x1F));
    EXPECT_FALSE(span.Holds(0x20));
    EXPECT_FALSE(span.Holds(0x0F));
    // An offset must lie before the end, so a span that starts and ends at 5 does not hold even 5.
    EXPECT_FALSE((ByteSpan{5, 5}).Holds(5));
    EXPECT_TRUE(WholeImage.Holds(0));
    EXPECT_FALSE(WholeImage.Holds(RomImageSize));
}

TEST(ByteSpanTest, MergeSortsJoinsOverlapsAndTouchesAndDropsEmpties)
{
    // In the chain, 0-12, 10-21 and 20-30 join link by link into 0-30, while 50-60 stays apart.
    struct {
        const char* name;
        std::vector<ByteSpan> spans;
        std::vector<ByteSpan> merged;
    } cases[] = {
        {"none", {}, {}},
        {"apart, out of order", {{30, 40}, {0, 10}}, {{0, 10}, {30, 40}}},
        {"touching", {{10, 20}, {0, 10}}, {{0, 20}}},
        {"overlapping", {{0, 15}, {10, 20}}, {{0, 20}}},
        {"inside another", {{0, 40}, {10, 20}}, {{0, 40}}},
        {"a chain", {{20, 30}, {0, 12}, {10, 21}, {50, 60}}, {{0, 30}, {50, 60}}},
        {"empty and backwards ones", {{5, 5}, {0, 4}, {9, 7}}, {{0, 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MergeSpans(c.spans), c.merged);
    }
}

}  // namespace
