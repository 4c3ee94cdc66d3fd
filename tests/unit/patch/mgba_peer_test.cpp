// libmgba's patch loader, a patcher no one here wrote, applies our BPS and
// IPS patches to the source; it must give the target byte for byte.
#include "patch/bps_patch.h"
#include "patch/ips_patch.h"
#include "script/relocation.h"
#include "tests/unit/patch/patch_test_support.h"
#include "tools/demo/demo_images.h"

extern "C" {
#include <mgba-util/patch.h>
#include <mgba-util/vfs.h>
}

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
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

// A translation whose messages moved into free space: the patch carries the
// moved messages and the rewritten pointers, and libmgba's patcher gives
// back the working image byte for byte.
TEST(MgbaPeer, AppliesThePatchOfARelocatedTranslation)
{
    auto reference = std::make_unique<RomImage>();
    auto working = std::make_unique<RomImage>();
    BuildDemoImages(*reference, *working);
    std::vector<ScriptLine> lines = ScriptLines(*reference);
    const EndUnits ends = {DemoEndUnit};
    const ScriptMessages messages = FollowMoves(*reference, *working, lines, ends);
    // Every line of the first messages grows by a word.
    std::vector<TranslationEntry> entries;
    for (size_t i = 0; i < 12; ++i) {
        TranslationEntry entry;
        entry.offset = lines[i].offset;
        std::string text;
        for (uint16_t unit : LineUnits(*reference, lines[i]))
            text += static_cast<char>(RomCodeToText(static_cast<uint8_t>(unit)));
        entry.reference = text;
        entry.translation = text + " encore";
        entry.fileLine = static_cast<int32_t>(i + 1);
        entries.push_back(entry);
    }
    ImportPlan plan = PlanImport(*reference, *working, lines, entries);
    RelocationRules rules;
    rules.relocate = true;
    const RelocationPlan relocation = PlanRelocation(*reference, *working, lines, messages, ends, rules, plan);
    for (const ImportProblem& problem : plan.problems)
        ADD_FAILURE() << problem.fileLine << ": " << problem.message;
    ASSERT_GE(relocation.moves.size(), 3u);
    ApplyRelocation(relocation, *working);

    const std::vector<uint8_t> source(reference->bytes, reference->bytes + RomImageSize);
    const std::vector<uint8_t> target(working->bytes, working->bytes + RomImageSize);
    for (const PatchResult& patch : {CreateBpsPatch(source, target, "relocated"), CreateIpsPatch(source, target)}) {
        ASSERT_TRUE(patch.ok) << patch.error;
        std::vector<uint8_t> output;
        std::string reason;
        ASSERT_TRUE(ApplyWithMgba(patch.output, source, &output, &reason)) << reason;
        // IPS gives libmgba a whole 16 MiB cartridge: the image is its start.
        ASSERT_GE(output.size(), target.size());
        EXPECT_TRUE(std::equal(target.begin(), target.end(), output.begin()));
    }
}

}  // namespace
