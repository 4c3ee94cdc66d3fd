/*
 * Makes IPS patches with CreateIpsPatch, applies them with ApplyIpsPatch and, as a second opinion,
 * with libmgba. Where the layout itself matters, the tests read the records back or compare the
 * patch bytes, since a round trip alone would not show how a change was stored. Patches written by
 * hand check the applying side without the encoder, including damaged ones, which must fail with
 * empty output and a fitting error.
 */
#include "patch/ips_patch.h"

#include "tests/unit/patch/mgba_peer.h"
#include "tests/unit/patch/patch_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using patch_testing::ApplyWithMgba;
using patch_testing::Bytes;
using patch_testing::EditedPairs;
using patch_testing::IpsRecord;
using patch_testing::ReadIpsRecords;
using patch_testing::Text;

// A record opens with its offset as three bytes, high byte first. This offset is 0x45, 0x4F, 0x46,
// the letters "EOF", so a record starting here would look the same as the end marker.
constexpr size_t EofOffset = 0x454F46;

TEST(IpsPatch, RoundTripsTheImagePairs)
{
    for (const auto& named : EditedPairs()) {
        SCOPED_TRACE(named.name);
        const PatchResult patch = CreateIpsPatch(named.pair.source, named.pair.target);
        ASSERT_TRUE(patch.ok) << patch.error;
        const PatchResult applied = ApplyIpsPatch(patch.output, named.pair.source);
        ASSERT_TRUE(applied.ok) << applied.error;
        EXPECT_TRUE(applied.output == named.pair.target);
    }
}

TEST(IpsPatch, WritesRunsAsRunRecords)
{
    for (const auto& named : EditedPairs()) {
        if (named.name != "long_run")
            continue;
        const PatchResult patch = CreateIpsPatch(named.pair.source, named.pair.target);
        ASSERT_TRUE(patch.ok);
        // 256 KiB of 0xFF take four run records of 8 bytes, not 256 KiB.
        EXPECT_LT(patch.output.size(), 8u << 10);
        // A run length is two bytes, so one record covers at most 65535 bytes and 256 KiB needs at
        // least four of them.
        int runs = 0;
        for (const IpsRecord& record : ReadIpsRecords(patch.output))
            runs += record.run ? 1 : 0;
        EXPECT_GE(runs, 4);
    }
}

TEST(IpsPatch, NeverStartsARecordAtTheEofOffset)
{
    // Each change touches the offset whose bytes read "EOF": a plain change
    // there, a run starting there, and a long stretch whose 64 KiB split
    // would land there.
    struct Case {
        // The third case begins 0xFFFF bytes before the offset. A first record of the greatest
        // length would end right there, and the ten bytes left over would start on the forbidden
        // offset. The last case changes only the three bytes before it, so its record may end at
        // the offset but not begin there.
        const char* name;
        size_t begin;
        size_t length;
        bool run;
    } cases[] = {
        {"one byte at the offset", EofOffset, 1, false},
        {"a run starting at the offset", EofOffset, 100, true},
        {"a split landing on the offset", EofOffset - 0xFFFF, 0xFFFF + 10, false},
        {"a change ending just before it", EofOffset - 3, 3, false},
    };
    const std::vector<uint8_t> source(EofOffset + 0x20000, 0x11);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> target = source;
        // Every written byte differs from the source's 0x11, so the whole stretch counts as
        // changed. Without run, the low seven bits move on by 7 each step, so no two neighbours
        // are equal and no run can form; with it, all bytes are 0xEE.
        for (size_t i = 0; i < c.length; ++i)
            target[c.begin + i] = c.run ? 0xEE : static_cast<uint8_t>(i * 7 + 1) | 0x80;
        const PatchResult patch = CreateIpsPatch(source, target);
        ASSERT_TRUE(patch.ok);
        for (const IpsRecord& record : ReadIpsRecords(patch.output))
            EXPECT_NE(EofOffset, record.offset);
        const PatchResult applied = ApplyIpsPatch(patch.output, source);
        ASSERT_TRUE(applied.ok) << applied.error;
        EXPECT_TRUE(applied.output == target);
    }
}

TEST(IpsPatch, CutsAShorterTargetWithTheTruncationField)
{
    const std::vector<uint8_t> source = Text("0123456789");
    const std::vector<uint8_t> target = Text("01X34");
    const PatchResult patch = CreateIpsPatch(source, target);
    ASSERT_TRUE(patch.ok);
    // Only offset 2 differs within the first five bytes, so there is one record: offset 0 0 2,
    // length 0 1, then 'X'. The three bytes after "EOF" give the final size, 5.
    const std::vector<uint8_t> expected = Bytes({'P', 'A', 'T', 'C', 'H', 0, 0, 2, 0, 1, 'X', 'E', 'O', 'F', 0, 0, 5});
    EXPECT_EQ(expected, patch.output);
    const PatchResult applied = ApplyIpsPatch(patch.output, source);
    ASSERT_TRUE(applied.ok) << applied.error;
    EXPECT_EQ(target, applied.output);
}

TEST(IpsPatch, RoundTripsSmallAndEmptyFiles)
{
    // Two cases need care. The zeros added to "abc" equal what a gap would be filled with, yet the
    // patch must still carry the new length of 7. In the last case the changes lie at 0, 3 and 11:
    // the two equal bytes between the first pair are fewer than the five bytes of a new record
    // header, the seven before 'Z' are more.
    struct Case {
        const char* name;
        std::vector<uint8_t> source;
        std::vector<uint8_t> target;
    } cases[] = {
        {"both empty", {}, {}},
        {"empty target", Text("something"), {}},
        {"empty source", {}, Text("new file")},
        {"identical", Text("same"), Text("same")},
        {"grown with zeros", Text("abc"), Bytes({'a', 'b', 'c', 0, 0, 0, 0})},
        {"equal gap folded", Text("aaaaaaaaaaaa"), Text("XaaYaaaaaaaZ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PatchResult patch = CreateIpsPatch(c.source, c.target);
        ASSERT_TRUE(patch.ok) << patch.error;
        const PatchResult applied = ApplyIpsPatch(patch.output, c.source);
        ASSERT_TRUE(applied.ok) << applied.error;
        EXPECT_EQ(c.target, applied.output);
    }
}

TEST(IpsPatch, AppliesAHandWrittenPatch)
{
    // A plain record, a run record, and a record past the end, which grows
    // the file and leaves zeros in the gap.
    const std::vector<uint8_t> patch = Bytes({
        'P', 'A', 'T', 'C', 'H',
        0x00, 0x00, 0x01, 0x00, 0x02, 'x', 'y',       // 2 bytes at 1
        0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x03, '*', // run of 3 '*' at 4
        0x00, 0x00, 0x0C, 0x00, 0x01, '!',             // 1 byte at 12
        'E', 'O', 'F',
    });
    const PatchResult applied = ApplyIpsPatch(patch, Text("abcdefghij"));
    ASSERT_TRUE(applied.ok) << applied.error;
    // The source's ten bytes end at offset 9, so the record at 12 leaves offsets 10 and 11 as
    // zeros and makes the result 13 bytes long. A length field of 0 is what marks the second
    // record as a run, with its count and byte following.
    EXPECT_EQ(Bytes({'a', 'x', 'y', 'd', '*', '*', '*', 'h', 'i', 'j', 0, 0, '!'}), applied.output);
}

TEST(IpsPatch, RefusesTargetsPastSixteenMebibytes)
{
    const std::vector<uint8_t> source(16, 0);
    // The last byte of a 16 MiB file sits at 0xFFFFFF, the highest offset three bytes can hold, so
    // the limit itself must still work and one byte more must not.
    const std::vector<uint8_t> atLimit(MaxIpsFileSize, 0);
    const std::vector<uint8_t> pastLimit(MaxIpsFileSize + 1, 0);
    EXPECT_TRUE(CreateIpsPatch(source, atLimit).ok);
    const PatchResult refused = CreateIpsPatch(source, pastLimit);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.output.empty());
    EXPECT_NE(std::string::npos, refused.error.find("16 MiB")) << refused.error;
}

TEST(IpsPatch, RefusesEachCorruption)
{
    // The cut cases stop at different depths. "record bytes cut" claims six bytes with only five
    // left, counting the "EOF" letters, so the marker must not be taken as data to fill the
    // record. "run record cut" has its count of 4 but no byte to repeat. "cut past the end" asks
    // for size 0x000100, or 256, from a ten-byte file.
    struct Case {
        const char* name;
        std::vector<uint8_t> patch;
        const char* error;
    } cases[] = {
        {"empty file", {}, "not an IPS patch"},
        {"other magic", Text("PATCX"), "not an IPS patch"},
        {"no EOF", Text("PATCH"), "ends without \"EOF\""},
        {"record header cut", Bytes({'P', 'A', 'T', 'C', 'H', 0, 0, 1, 0}), "record header is cut off"},
        {"record bytes cut", Bytes({'P', 'A', 'T', 'C', 'H', 0, 0, 1, 0, 6, 'a', 'b', 'E', 'O', 'F'}),
         "bytes are cut off"},
        {"run record cut", Bytes({'P', 'A', 'T', 'C', 'H', 0, 0, 1, 0, 0, 0, 4}), "run record is cut off"},
        {"empty run", Bytes({'P', 'A', 'T', 'C', 'H', 0, 0, 1, 0, 0, 0, 0, 'z', 'E', 'O', 'F'}), "length 0"},
        {"junk after EOF", Bytes({'P', 'A', 'T', 'C', 'H', 'E', 'O', 'F', 1, 2}), "not a 3-byte size"},
        {"cut past the end", Bytes({'P', 'A', 'T', 'C', 'H', 'E', 'O', 'F', 0, 1, 0}), "beyond the patched file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PatchResult applied = ApplyIpsPatch(c.patch, Text("abcdefghij"));
        EXPECT_FALSE(applied.ok);
        EXPECT_TRUE(applied.output.empty());
        EXPECT_NE(std::string::npos, applied.error.find(c.error)) << applied.error;
    }
}

TEST(IpsPatch, GrowsNoFurtherThanItsOffsetsReach)
{
    // The largest record a patch can hold ends at 16 MiB + 64 KiB - 2.
    std::vector<uint8_t> patch = Bytes({'P', 'A', 'T', 'C', 'H', 0xFF, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 'r', 'E', 'O', 'F'});
    // Applying may go past MaxIpsFileSize, which binds CreateIpsPatch. With an empty source,
    // everything before the run is a filled gap.
    const PatchResult applied = ApplyIpsPatch(patch, {});
    ASSERT_TRUE(applied.ok) << applied.error;
    EXPECT_EQ(size_t{0xFFFFFF} + 0xFFFF, applied.output.size());
    EXPECT_EQ('r', applied.output.back());
}

TEST(IpsPatch, LibmgbaAppliesOurPatches)
{
    // libmgba patches cartridges: an IPS patch always gives it a whole 16 MiB
    // cartridge, and it takes no cut size after "EOF" (it refuses such a
    // patch). So the target is compared with the start of its output, and a
    // shrunk one is given the records alone.
    for (const auto& named : EditedPairs()) {
        SCOPED_TRACE(named.name);
        const std::vector<uint8_t>& target = named.pair.target;
        PatchResult patch = CreateIpsPatch(named.pair.source, target);
        ASSERT_TRUE(patch.ok) << patch.error;
        // Drops the three-byte size after "EOF", which is there only when the target is shorter
        // than the source.
        if (target.size() < named.pair.source.size())
            patch.output.resize(patch.output.size() - 3);
        std::vector<uint8_t> output;
        std::string reason;
        ASSERT_TRUE(ApplyWithMgba(patch.output, named.pair.source, &output, &reason)) << reason;
        // std::equal reads as many bytes from output as target holds, so a shorter output has to
        // stop the test first.
        ASSERT_GE(output.size(), target.size());
        EXPECT_TRUE(std::equal(target.begin(), target.end(), output.begin()));
    }
}

}  // namespace
