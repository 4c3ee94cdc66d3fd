/*
 * Lays out a crafted cartridge, gives one of its lines a new place, and asks WhatRangeHolds about
 * one byte range after another, from the header to bytes of no known use. A range runs up to but
 * not including its second offset, so many cases sit right on an edge: 0xBF is still header, 0xC0
 * is not. Each answer gives a kind, the thing's own offset and the place where the range met it;
 * the last two differ only for the moved line.
 */
#include "script/reserved_space.h"

#include "rom/rom_layout.h"
#include "script/translatable_lines.h"
#include "tests/unit/script/crafted_cartridge.h"
#include "translation/translation_entry.h"

#include <gtest/gtest.h>

namespace {

using Cart = CraftedCartridge;

// A range is asked what it holds of the script and data; one that only
// touches a thing holds nothing of it.
TEST(ReservedSpaceTest, ARangeNamesTheFirstThingOfTheScriptOrDataItHolds)
{
    CraftedCartridge cart = MakeCraftedCartridge();
    std::vector<ScriptLine> lines = ScriptLines(*cart.reference);
    // The candidates are worked out while every line is still in its old place; the move below
    // changes only the lines handed to WhatRangeHolds.
    const std::vector<PointerCandidate> candidates = ScanPointers(*cart.reference, TargetsOf(lines, false));
    // Mrrrow moved: its new place holds it too.
    constexpr int32_t MovedTo = Cart::FreeStart + 0x100;
    for (ScriptLine& line : lines)
        if (line.offset == cart.mrrrow) {
            // Seven two-byte units fill MovedTo up to MovedTo + 13, so the case that starts at
            // MovedTo + 12 meets just the last unit.
            line.movedOffset = MovedTo;
            line.movedLength = 7;
        }
    const struct {
        const char* why;
        ByteSpan range;
        Holding what;
        int32_t at;
        int32_t where;
    } cases[] = {
        {"the entry branch", {0, 4}, Holding::Header, 0, 0},
        {"the header's last byte", {0xBF, 0x200}, Holding::Header, 0, 0},
        {"just past the header", {0xC0, 0x200}, Holding::Nothing, 0, 0},
        {"the glyph sheet's last byte", {FontSheetBase + GlyphSheetSpan - 1, FontSheetBase + GlyphSheetSpan + 0x100},
         Holding::GlyphSheet, FontSheetBase, FontSheetBase},
        {"a line's last character", {cart.yes + 4, cart.yes + 0x10}, Holding::Line, cart.yes, cart.yes},
        {"a moved line's new place", {MovedTo + 12, MovedTo + 0x40}, Holding::Line, cart.mrrrow, MovedTo},
        {"a table's word", {Cart::TableB + 8, Cart::TableB + 0x100}, Holding::Pointer, Cart::TableB + 8,
         Cart::TableB + 8},
        {"a lone word", {Cart::LoneHello - 0x80, Cart::LoneHello + 1}, Holding::Pointer, Cart::LoneHello,
         Cart::LoneHello},
        {"up to a word", {Cart::LoneHello - 0x80, Cart::LoneHello}, Holding::Nothing, 0, 0},
        {"the free space", {Cart::FreeStart, Cart::FreeStart + 0x100}, Holding::Nothing, 0, 0},
        {"bytes of no use known", {0x5000, 0x6000}, Holding::Nothing, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const RangeHolding holds = WhatRangeHolds(c.range, lines, candidates);
        EXPECT_EQ(holds.what, c.what);
        EXPECT_EQ(FormatOffset(holds.at), FormatOffset(c.at));
        EXPECT_EQ(FormatOffset(holds.where), FormatOffset(c.where));
    }
}

}  // namespace
