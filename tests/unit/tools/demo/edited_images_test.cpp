/*
 * Checks that the edited image pairs can be rebuilt from a seed and that each kind of edit changes
 * about as much as it should. One noise image goes through every case in the table, and
 * DifferingBytes measures how far source and target part. The demo pair gets a lighter check of
 * size and difference.
 */
#include "tools/demo/edited_images.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

size_t DifferingBytes(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    // Only the length both share is compared, so a longer tail counts for nothing. That is why
    // CutShort and Appended expect exactly 0.
    size_t count = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        count += a[i] != b[i] ? 1 : 0;
    return count;
}

TEST(EditedImages, EditsAreRepeatableAndOfTheirKind)
{
    const std::vector<uint8_t> base = MakeNoiseImage(5);
    ASSERT_EQ(size_t{8} << 20, base.size());
    EXPECT_EQ(base, MakeNoiseImage(5));

    struct Case {
        ImageEdit edit;
        size_t targetSize;
        size_t minDiffering;  // bytes that differ in place
        size_t maxDiffering;
        // CutShort drops a fixed 123457 bytes, leaving 8265151 whatever the seed, so seeds 9 and
        // 10 must agree there.
        bool seeded = true;  // another seed gives another target
    } cases[] = {
        {ImageEdit::ScatteredStrings, base.size(), 4000, 40000},
        {ImageEdit::LongRun, base.size(), 250 << 10, 270 << 10},
        // After the insertion or the cut, every shifted byte differs.
        {ImageEdit::Grown, base.size() + (64 << 10) + (1 << 20), 3 << 20, 5 << 20},
        {ImageEdit::Shrunk, base.size() - (64 << 10) - (1 << 20), 2 << 20, 4 << 20},
        // Only the length changes: every byte both hold agrees.
        {ImageEdit::CutShort, base.size() - 123457, 0, 0, false},
        {ImageEdit::Appended, base.size() + (1 << 20), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ImageEditName(c.edit));
        const ImagePair pair = MakeEditedPair(base, c.edit, 9);
        EXPECT_EQ(base, pair.source);
        EXPECT_EQ(c.targetSize, pair.target.size());
        const size_t differing = DifferingBytes(pair.source, pair.target);
        EXPECT_GE(differing, c.minDiffering);
        EXPECT_LE(differing, c.maxDiffering);
        EXPECT_TRUE(MakeEditedPair(base, c.edit, 9).target == pair.target);
        EXPECT_EQ(c.seeded, MakeEditedPair(base, c.edit, 10).target != pair.target);
    }
}

TEST(EditedImages, DemoPairIsTheDemoImages)
{
    const ImagePair pair = MakeDemoPair();
    EXPECT_EQ(size_t{8} << 20, pair.source.size());
    EXPECT_EQ(size_t{8} << 20, pair.target.size());
    // Both images have the same size, so the count covers them whole.
    EXPECT_GT(DifferingBytes(pair.source, pair.target), 0u);
}

}  // namespace
