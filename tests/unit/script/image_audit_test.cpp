#include "script/image_audit.h"

#include "rom/rom_layout.h"
#include "script/relocation.h"
#include "tests/unit/script/crafted_cartridge.h"
#include "tests/unit/support/test_support.h"

#include <gtest/gtest.h>

namespace {

using Cart = CraftedCartridge;

ImageAudit Audit(const CraftedCartridge& cart)
{
    std::vector<ScriptLine> lines = ScriptLines(*cart.reference);
    const ScriptMessages messages = FollowMoves(*cart.reference, *cart.working, lines, cart.ends);
    return AuditImages(*cart.reference, *cart.working, lines, messages);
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
    std::vector<std::pair<int32_t, int32_t>> unexplained;
    for (const AuditItem& item : dirty.items)
        if (item.kind == AuditKind::Unexplained)
            unexplained.push_back({item.offset, item.length});
    EXPECT_EQ(unexplained, (std::vector<std::pair<int32_t, int32_t>>{{Cart::TableB + 8, 3}, {0x5001, 1}}));
    EXPECT_EQ(dirty.changedBytes, clean.changedBytes + 4) << "three bytes of the word and one poked";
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
