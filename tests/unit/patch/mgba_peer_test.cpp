// libmgba's patch loader, a patcher no one here wrote, applies our BPS and
// IPS patches to the source; it must give the target byte for byte.
#include "patch/bps_patch.h"
#include "patch/ips_patch.h"
#include "tests/unit/patch/patch_test_support.h"

extern "C" {
#include <mgba-util/patch.h>
#include <mgba-util/vfs.h>
}

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using patch_testing::EditedPairs;

// The patch applied by libmgba; false with a reason when it refuses it.
bool ApplyWithMgba(const std::vector<uint8_t>& patch, const std::vector<uint8_t>& source,
                   std::vector<uint8_t>* output, std::string* reason)
{
    VFile* file = VFileFromConstMemory(patch.data(), patch.size());
    if (!file) {
        *reason = "VFileFromConstMemory failed";
        return false;
    }
    Patch loaded = {};
    bool ok = loadPatch(file, &loaded);
    if (!ok) {
        *reason = "loadPatch does not take the patch";
    } else {
        output->assign(loaded.outputSize(&loaded, source.size()), 0);
        ok = loaded.applyPatch(&loaded, source.data(), source.size(), output->data(), output->size());
        if (!ok)
            *reason = "applyPatch refuses the patch";
    }
    file->close(file);
    return ok;
}

TEST(MgbaPeer, AppliesOurBpsPatches)
{
    for (const auto& named : EditedPairs()) {
        SCOPED_TRACE(named.name);
        const PatchResult patch = CreateBpsPatch(named.pair.source, named.pair.target, "kestovar");
        ASSERT_TRUE(patch.ok) << patch.error;
        std::vector<uint8_t> output;
        std::string reason;
        ASSERT_TRUE(ApplyWithMgba(patch.output, named.pair.source, &output, &reason)) << reason;
        EXPECT_EQ(named.pair.target.size(), output.size());
        EXPECT_TRUE(output == named.pair.target);
    }
}

TEST(MgbaPeer, AppliesOurIpsPatches)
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
        if (target.size() < named.pair.source.size())
            patch.output.resize(patch.output.size() - 3);
        std::vector<uint8_t> output;
        std::string reason;
        ASSERT_TRUE(ApplyWithMgba(patch.output, named.pair.source, &output, &reason)) << reason;
        ASSERT_GE(output.size(), target.size());
        EXPECT_TRUE(std::equal(target.begin(), target.end(), output.begin()));
    }
}

}  // namespace
