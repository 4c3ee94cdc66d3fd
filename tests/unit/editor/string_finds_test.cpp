#include "editor/string_finds.h"

#include "tests/unit/support/test_support.h"

#include <gtest/gtest.h>

#include <cstring>

using testing_support::KestovarTest;
using testing_support::PutScriptString;

namespace {

class StringFindsTest : public KestovarTest {};

TEST_F(StringFindsTest, SearchThenFindNextUntilNothingIsLeft)
{
    std::memset(WorkingImage.bytes, 0xFF, RomImageSize);
    const int32_t twice = 0x1000;
    int32_t pos = PutScriptString(WorkingImage, twice, "the cat and the dog"); // two matches, one string
    const int32_t other = pos + 10;
    PutScriptString(WorkingImage, other, "xthe");                            // a match inside a string
    const int32_t last = RomImageSize - 6;
    PutScriptString(WorkingImage, last, "th", 0x0065);                        // 'e' as a control unit: no match
    PutScriptString(WorkingImage, RomImageSize - 14, "the", 0xFFFF);

    const std::vector<ScriptStringExtent> found = FindEveryString(WorkingImage, BuildSearchPattern("the"));
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].offset, twice);
    EXPECT_EQ(found[0].length, 19);
    EXPECT_EQ(found[1].offset, other);
    EXPECT_EQ(found[1].length, 4);
    EXPECT_EQ(found[2].offset, RomImageSize - 14);
    EXPECT_EQ(found[2].length, 3);
}

TEST_F(StringFindsTest, NothingForAnEmptyOrAbsentText)
{
    std::memset(WorkingImage.bytes, 0xFF, RomImageSize);
    PutScriptString(WorkingImage, 0x100, "abc");
    EXPECT_TRUE(FindEveryString(WorkingImage, BuildSearchPattern("")).empty());
    EXPECT_TRUE(FindEveryString(WorkingImage, BuildSearchPattern("abd")).empty());
}

TEST_F(StringFindsTest, AStringRunningToTheImageEndEndsTheSearch)
{
    // A zero image is one string of spaces: found once, and Find Next from
    // the image end finds nothing.
    const std::vector<ScriptStringExtent> found = FindEveryString(WorkingImage, BuildSearchPattern("  "));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].offset, 0);
    EXPECT_EQ(found[0].length, RomImageSize / 2);
}

}  // namespace
