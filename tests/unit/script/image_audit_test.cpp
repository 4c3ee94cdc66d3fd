#include "script/image_audit.h"

#include "rom/rom_layout.h"
#include "script/relocation.h"
#include "tests/unit/script/crafted_cartridge.h"
#include "tests/unit/support/test_support.h"

#include <gtest/gtest.h>

namespace {

using Cart = CraftedCartridge;

std::vector<uint8_t> FileOf(const RomImage& image)
{
    return std::vector<uint8_t>(image.bytes, image.bytes + RomImageSize);
}

ImageAudit Audit(const CraftedCartridge& cart)
{
    std::vector<ScriptLine> lines = ScriptLines(*cart.reference);
    const ScriptMessages messages = FollowMoves(*cart.reference, *cart.working, lines, cart.ends);
    return AuditImages(*cart.reference, *cart.working, FileOf(*cart.reference), FileOf(*cart.working), lines,
                       messages);
}

std::vector<std::pair<int32_t, int32_t>> UnexplainedRuns(const ImageAudit& audit)
{
    std::vector<std::pair<int32_t, int32_t>> runs;
    for (const AuditItem& item : audit.items)
        if (item.kind == AuditKind::Unexplained)
            runs.push_back({item.offset, item.length});
    return runs;
}

// Every changed byte is accounted for, by kind; a byte no rule explains,
// and a pointer rewritten to where no line is, are unexplained.
TEST(ImageAuditTest, EveryChangedByteIsExplainedOrNamedUnexplained)
{
    CraftedCartridge cart = MakeCraftedCartridge();
    std::vector<ScriptLine> lines = ScriptLines(*cart.reference);
    const ScriptMessages messages = FollowMoves(*cart.reference, *cart.working, lines, cart.ends);
    TranslationEntry yes;
    yes.offset = cart.yes;
    yes.reference = "Yes";
    yes.translation = "Oui!";
    TranslationEntry hello = yes;
    hello.offset = cart.cat;
    hello.reference = "Cat:";
    hello.translation = "Chat";
    ImportPlan plan = PlanImport(*cart.reference, *cart.working, lines, {yes, hello});
    RelocationRules rules;
    rules.relocate = true;
    const RelocationPlan relocation = PlanRelocation(*cart.reference, *cart.working, lines, messages, cart.ends, rules, plan);
    ASSERT_TRUE(plan.problems.empty());
    ApplyImport(plan, *cart.working);
    ApplyRelocation(relocation, *cart.working);
    cart.working->bytes[GlyphTileOffset(0x51) + TileRowBytes + 3] ^= 0x10; // the bottom tile of glyph 51
    const ImageAudit clean = Audit(cart);
    EXPECT_EQ(clean.Count(AuditKind::Unexplained), 0);
    EXPECT_EQ(clean.Count(AuditKind::LineInPlace), 1) << "Chat over Cat:";
    ASSERT_EQ(clean.Count(AuditKind::MovedMessage), 1);
    ASSERT_EQ(clean.Count(AuditKind::Pointer), 2);
    ASSERT_EQ(clean.Count(AuditKind::Glyph), 1);
    for (const AuditItem& item : clean.items) {
        if (item.kind == AuditKind::MovedMessage) {
            EXPECT_EQ(item.offset, cart.yes);
            EXPECT_EQ(item.to, static_cast<uint32_t>(Cart::FreeStart));
        }
        if (item.kind == AuditKind::Glyph) {
            EXPECT_EQ(item.offset, 0x51);
        }
    }

    // A byte poked in code, and table B's word for cat sent to a place that is no line.
    cart.working->bytes[0x5001] ^= 1;
    PutWord(*cart.working, Cart::TableB + 8, CartridgeBase + Cart::FreeStart + 0x100);
    const ImageAudit dirty = Audit(cart);
    EXPECT_EQ(UnexplainedRuns(dirty), (std::vector<std::pair<int32_t, int32_t>>{{Cart::TableB + 8, 3}, {0x5001, 1}}));
    EXPECT_EQ(dirty.changedBytes, clean.changedBytes + 4) << "three bytes of the word and one poked";
}

// The files are compared whole: bytes past the images' 8 MiB and a
// difference in size are bytes that differ, and none of them is explained
// (not even where the shorter file's image reads as zeros over the font).
TEST(ImageAuditTest, TheWholeFilesAreComparedTheirSizesIncluded)
{
    const CraftedCartridge cart = MakeCraftedCartridge();
    const std::vector<uint8_t> image = FileOf(*cart.reference);
    std::vector<uint8_t> large = image;
    large.resize(2 * RomImageSize, 0xFF);
    std::vector<uint8_t> largeChanged = large;
    largeChanged[0x900000] ^= 1;
    largeChanged[0xF00000] ^= 1;
    const std::vector<uint8_t> half(image.begin(), image.begin() + RomImageSize / 2);
    using Runs = std::vector<std::pair<int32_t, int32_t>>;
    const struct {
        const char* name;
        const std::vector<uint8_t>& reference;
        const std::vector<uint8_t>& working;
        Runs runs;
    } cases[] = {
        {"16 MiB, two bytes past 8 MiB", large, largeChanged, {{0x900000, 1}, {0xF00000, 1}}},
        {"a working image grown to 16 MiB", image, large, {{RomImageSize, RomImageSize}}},
        {"a working image cut to 4 MiB", image, half, {{RomImageSize / 2, RomImageSize / 2}}},
        {"a reference of 4 MiB", half, image, {{RomImageSize / 2, RomImageSize / 2}}},
        {"the same 16 MiB", large, large, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The images as loading leaves them: zeros after a shorter file.
        const auto load = [](const std::vector<uint8_t>& file) {
            auto loaded = std::make_unique<RomImage>();
            std::copy(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(file.size(), RomImageSize)),
                      loaded->bytes);
            return loaded;
        };
        const auto reference = load(c.reference), working = load(c.working);
        std::vector<ScriptLine> lines = ScriptLines(*reference);
        const ScriptMessages messages = FollowMoves(*reference, *working, lines, cart.ends);
        const ImageAudit audit = AuditImages(*reference, *working, c.reference, c.working, lines, messages);
        EXPECT_EQ(UnexplainedRuns(audit), c.runs);
        int64_t changed = 0;
        for (const auto& run : c.runs)
            changed += run.second;
        EXPECT_EQ(audit.changedBytes, changed);
    }
}

// Only a line of the script explains a change in place: the same change is
// unexplained when the line lies outside the lines given.
TEST(ImageAuditTest, OnlyALineOfTheScriptExplainsAChangeInPlace)
{
    CraftedCartridge cart = MakeCraftedCartridge();
    cart.working->bytes[cart.cat] ^= 1;
    std::vector<ScriptLine> lines = ScriptLines(*cart.reference);
    const ScriptMessages messages = FollowMoves(*cart.reference, *cart.working, lines, cart.ends);
    std::vector<ScriptLine> others;
    for (const ScriptLine& line : lines)
        if (line.offset != cart.cat)
            others.push_back(line);
    const std::vector<uint8_t> reference = FileOf(*cart.reference), working = FileOf(*cart.working);
    const ImageAudit inScript = AuditImages(*cart.reference, *cart.working, reference, working, lines, messages);
    EXPECT_EQ(inScript.Count(AuditKind::LineInPlace), 1);
    EXPECT_EQ(inScript.Count(AuditKind::Unexplained), 0);
    const ImageAudit outside = AuditImages(*cart.reference, *cart.working, reference, working, others, messages);
    EXPECT_EQ(outside.Count(AuditKind::LineInPlace), 0);
    EXPECT_EQ(UnexplainedRuns(outside), (std::vector<std::pair<int32_t, int32_t>>{{cart.cat, 1}}));
}

// A word that leads a message over another message explains nothing: no
// moved message, and the word's changed bytes are unexplained.
TEST(ImageAuditTest, AWordLedOverAnotherMessageIsUnexplained)
{
    CraftedCartridge cart = MakeCraftedCartridge();
    // Hello's table word set to cat's message, which reads as a copy of hello's.
    PutWord(*cart.working, Cart::TableA, CartridgeBase + cart.cat);
    const ImageAudit audit = Audit(cart);
    EXPECT_EQ(audit.Count(AuditKind::MovedMessage), 0);
    EXPECT_EQ(audit.Count(AuditKind::Pointer), 0);
    ASSERT_EQ(audit.Count(AuditKind::Unexplained), 1);
    EXPECT_EQ(audit.items.back().offset, Cart::TableA);
    EXPECT_EQ(audit.changedBytes, audit.items.back().length);
}

}  // namespace
