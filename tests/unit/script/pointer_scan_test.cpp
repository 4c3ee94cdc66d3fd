#include "script/pointer_scan.h"

#include "script/script_lines.h"
#include "tests/unit/script/crafted_cartridge.h"
#include "translation/hex_text.h"

#include <gtest/gtest.h>

namespace {

using Cart = CraftedCartridge;

std::vector<PointerCandidate> ScanReference(const CraftedCartridge& cart)
{
    return ScanPointers(*cart.reference, TargetsOf(ScriptLines(*cart.reference), false));
}

std::string Shown(const std::vector<PointerCandidate>& candidates)
{
    std::string out;
    for (const PointerCandidate& c : candidates)
        out += FormatOffset(c.at) + " " + FormatOffset(c.names) + " " + PointerKindName(c.kind) + " " + c.why + "\n";
    return out;
}

TEST(PointerScanTest, EveryCandidateIsFoundInOffsetOrderWithItsKind)
{
    const CraftedCartridge cart = MakeCraftedCartridge();
    const struct {
        int32_t at;
        int32_t names;
        PointerKind kind;
        std::string why;
    } expected[] = {
        {Cart::TableA, cart.hello, PointerKind::Table, "word 1 of 3 naming lines from 0001000"},
        {Cart::TableA + 4, cart.yes, PointerKind::Table, "word 2 of 3"},
        {Cart::TableA + 8, cart.cat, PointerKind::Table, "word 3 of 3"},
        // A table may name a line inside a message: a second pointer into it.
        {Cart::TableB, cart.world, PointerKind::Table, "word 1 of 3"},
        {Cart::TableB + 4, cart.yes, PointerKind::Table, ""},
        {Cart::TableB + 8, cart.cat, PointerKind::Table, ""},
        {Cart::LoneLonely, cart.lonely, PointerKind::Lone, "no word beside it names a line"},
        {Cart::LoneHello, cart.hello, PointerKind::Lone, ""},
        // Its low half is a character unit of "Odd...H", its high half the control unit after it.
        {cart.straddling, cart.far, PointerKind::Rejected, "inside the text of the line at " + FormatOffset(cart.odd)},
        {Cart::GlyphWord, cart.yes, PointerKind::Rejected, "inside the glyph sheet"},
    };
    const std::vector<PointerCandidate> found = ScanReference(cart);
    ASSERT_EQ(found.size(), std::size(expected)) << Shown(found);
    for (size_t i = 0; i < found.size(); ++i) {
        SCOPED_TRACE(FormatOffset(expected[i].at));
        EXPECT_EQ(found[i].at, expected[i].at);
        EXPECT_EQ(found[i].names, expected[i].names);
        EXPECT_EQ(found[i].kind, expected[i].kind) << found[i].why;
        EXPECT_NE(found[i].why.find(expected[i].why), std::string::npos) << found[i].why;
    }
}

// What makes a word a candidate, and a run a table: each row changes the
// crafted cartridge a little and says what the scan then finds at `at`.
TEST(PointerScanTest, OnlyAlignedWordsNamingLineStartsCountAndATableTakesThreeInARow)
{
    const struct {
        const char* why;
        int32_t at;          // where to look
        int32_t writeAt;     // a word written there first (0: none)
        int32_t names;       // the line offset the written word names, relative to hello
        bool found;
        PointerKind kind;
    } cases[] = {
        {"a table cut to two words is two lone words", Cart::TableA, Cart::TableA + 8, -1, true, PointerKind::Lone},
        {"a word naming the middle of a line is no candidate", Cart::LoneLonely, Cart::LoneLonely, 2, false,
         PointerKind::Lone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        CraftedCartridge cart = MakeCraftedCartridge();
        if (c.names < 0)
            PutWord(*cart.reference, c.writeAt, 0xEEEEEEEE);
        else
            PutWord(*cart.reference, c.writeAt, CartridgeBase + static_cast<uint32_t>(cart.hello + c.names));
        const std::vector<PointerCandidate> found = ScanReference(cart);
        const PointerCandidate* candidate = CandidateAt(found, c.at);
        ASSERT_EQ(candidate != nullptr, c.found) << Shown(found);
        if (candidate != nullptr) {
            EXPECT_EQ(candidate->kind, c.kind) << candidate->why;
        }
    }

    // Three words in a row: the lone word and two more naming lines.
    CraftedCartridge cart = MakeCraftedCartridge();
    PutWord(*cart.reference, Cart::LoneLonely + 4, CartridgeBase + static_cast<uint32_t>(cart.yes));
    PutWord(*cart.reference, Cart::LoneLonely + 8, CartridgeBase + static_cast<uint32_t>(cart.cat));
    const std::vector<PointerCandidate> found = ScanReference(cart);
    for (int32_t at : {Cart::LoneLonely, Cart::LoneLonely + 4, Cart::LoneLonely + 8}) {
        const PointerCandidate* candidate = CandidateAt(found, at);
        ASSERT_NE(candidate, nullptr) << Shown(found);
        EXPECT_EQ(candidate->kind, PointerKind::Table);
    }

    // A pointer two bytes off the word grid is not read: pointers are aligned.
    CraftedCartridge shifted = MakeCraftedCartridge();
    PutWord(*shifted.reference, Cart::LoneLonely, 0xEEEEEEEE);
    PutWord(*shifted.reference, Cart::LoneLonely + 2, CartridgeBase + static_cast<uint32_t>(shifted.lonely));
    EXPECT_EQ(CandidateAt(ScanReference(shifted), Cart::LoneLonely), nullptr);
    EXPECT_EQ(CandidateAt(ScanReference(shifted), Cart::LoneLonely + 4), nullptr);
}

// In the working image a moved line is named at its new place, and its new
// text is a line's text that no pointer sits in; its old place stays a target.
TEST(PointerScanTest, WorkingTargetsHoldMovedLinesAtBothPlaces)
{
    CraftedCartridge cart = MakeCraftedCartridge();
    std::vector<ScriptLine> lines = ScriptLines(*cart.reference);
    for (ScriptLine& line : lines)
        if (line.offset == cart.yes) {
            line.movedOffset = Cart::FreeStart;
            line.movedLength = 4;
        }
    PutWord(*cart.working, Cart::TableA + 4, CartridgeBase + Cart::FreeStart);
    // A word inside the moved text, naming a line start by its value.
    PutWord(*cart.working, Cart::FreeStart + 4, CartridgeBase + static_cast<uint32_t>(cart.cat));
    const std::vector<PointerCandidate> working = ScanPointers(*cart.working, TargetsOf(lines, true));
    const PointerCandidate* moved = CandidateAt(working, Cart::TableA + 4);
    ASSERT_NE(moved, nullptr) << Shown(working);
    EXPECT_EQ(moved->names, Cart::FreeStart);
    EXPECT_EQ(moved->kind, PointerKind::Table);
    const PointerCandidate* inside = CandidateAt(working, Cart::FreeStart + 4);
    ASSERT_NE(inside, nullptr) << Shown(working);
    EXPECT_EQ(inside->kind, PointerKind::Rejected);
    ASSERT_NE(CandidateAt(working, Cart::TableB + 4), nullptr) << "the old place is still a line start";

    const std::vector<PointerCandidate> reference = ScanPointers(*cart.working, TargetsOf(lines, false));
    EXPECT_EQ(CandidateAt(reference, Cart::TableA + 4), nullptr) << "the reference targets know no new place";
}

}  // namespace
