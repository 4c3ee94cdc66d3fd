/*
 * Checks the two entry points that work without being told the format: DetectPatchFormat, which
 * goes by the leading bytes, and ApplyPatch, which must undo what either encoder made. Anything
 * else has to come back as an error with no output.
 */
#include "patch/patch_apply.h"

#include "patch/bps_patch.h"
#include "patch/ips_patch.h"
#include "tests/unit/patch/patch_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using patch_testing::Text;

TEST(PatchApply, TellsTheFormatByItsHeader)
{
    // "BPS" and "PATC" are each one byte short of a full header, so a partial match must not
    // count.
    struct Case {
        const char* bytes;
        PatchFormat format;
    } cases[] = {
        {"BPS1...", PatchFormat::Bps}, {"PATCH...", PatchFormat::Ips}, {"BPS", PatchFormat::Unknown},
        {"PATC", PatchFormat::Unknown}, {"UPS1", PatchFormat::Unknown}, {"", PatchFormat::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(c.format, DetectPatchFormat(Text(c.bytes)));
    }
}

TEST(PatchApply, AppliesEitherFormat)
{
    // Both texts are 43 bytes long: "red" moves the middle two bytes forward and "cat!!" makes up
    // for it.
    const std::vector<uint8_t> source = Text("The quick brown fox jumps over the lazy dog");
    const std::vector<uint8_t> target = Text("The quick red fox jumps over the lazy cat!!");
    for (const PatchResult& patch : {CreateBpsPatch(source, target), CreateIpsPatch(source, target)}) {
        ASSERT_TRUE(patch.ok);
        // Names the failing format by its first four bytes, "BPS1" or "PATC".
        SCOPED_TRACE(std::string(patch.output.begin(), patch.output.begin() + 4));
        const PatchResult applied = ApplyPatch(patch.output, source);
        ASSERT_TRUE(applied.ok) << applied.error;
        EXPECT_EQ(target, applied.output);
    }
}

TEST(PatchApply, RefusesOtherFiles)
{
    const PatchResult applied = ApplyPatch(Text("UPS1 is not made here"), Text("source"));
    EXPECT_FALSE(applied.ok);
    EXPECT_TRUE(applied.output.empty());
    EXPECT_NE(std::string::npos, applied.error.find("not a patch")) << applied.error;
}

}  // namespace
