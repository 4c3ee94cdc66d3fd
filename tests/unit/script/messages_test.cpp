#include "script/messages.h"

#include "rom/rom_layout.h"
#include "tests/unit/script/crafted_cartridge.h"
#include "tests/unit/support/test_support.h"
#include "translation/hex_text.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Cart = CraftedCartridge;
using testing_support::PutUnit;

// Scans the reference alone, with targets at the lines' original places, so changes to the working
// image have no effect on the result.
std::vector<Message> MessagesOf(const CraftedCartridge& cart, const EndUnits& ends)
{
    const std::vector<ScriptLine> lines = ScriptLines(*cart.reference);
    return FindMessages(*cart.reference, lines, ScanPointers(*cart.reference, TargetsOf(lines, false)), ends);
}

TEST(MessagesTest, AMessageRunsFromANamedLineThroughTheFirstEndUnit)
{
    const CraftedCartridge cart = MakeCraftedCartridge();
    const std::vector<Message> messages = MessagesOf(cart, cart.ends);
    // Unnamed has no pointer; odd is named by nothing; far only by a
    // rejected word; world's pointer is a second one into hello's message.
    const struct {
        int32_t start;
        int32_t end;
        size_t lines;
    } expected[] = {
        {cart.hello, cart.yes, 2},
        {cart.yes, cart.cat, 1},
        {cart.cat, cart.unnamed, 2},
        {cart.lonely, cart.odd, 1},
    };
    // Asserted rather than expected, since the loop below indexes expected by the position in
    // messages.
    ASSERT_EQ(messages.size(), std::size(expected));
    for (size_t i = 0; i < messages.size(); ++i) {
        SCOPED_TRACE(FormatOffset(expected[i].start));
        EXPECT_EQ(messages[i].start, expected[i].start);
        EXPECT_EQ(messages[i].end, expected[i].end) << "through its end unit";
        EXPECT_EQ(messages[i].lineCount, expected[i].lines);
        EXPECT_FALSE(messages[i].Moved());
    }
    // Compares addresses: the result points into the vector passed in, so it is valid only as long
    // as that vector is. World lies inside hello's message and yields the first element, not one
    // of its own.
    EXPECT_EQ(MessageHolding(messages, cart.world), &messages[0]);
    EXPECT_EQ(MessageHolding(messages, cart.unnamed), nullptr);
    EXPECT_EQ(MessageHolding(messages, cart.far), nullptr);

    EXPECT_TRUE(MessagesOf(cart, {}).empty()) << "without end units no message is known";
    // With FF00 an end unit too, hello ends after its first line and the
    // table's word for world starts a message of its own.
    const std::vector<Message> shorter = MessagesOf(cart, {0xFF00, 0xFFFF});
    // The size must be known before elements 0 and 1 are read. Only the split of hello's message
    // matters here, so the number of later messages is left open.
    ASSERT_GE(shorter.size(), 2u);
    EXPECT_EQ(shorter[0].end, cart.world);
    EXPECT_EQ(shorter[1].start, cart.world);
    EXPECT_EQ(MessageEnd(*cart.reference, cart.hello, {0x1234}), -1) << "no such end unit before the image ends";
}

TEST(MessagesTest, ACopyBuiltFromNewTextsReadsBackLineByLine)
{
    CraftedCartridge cart = MakeCraftedCartridge();
    const std::vector<ScriptLine> lines = ScriptLines(*cart.reference);
    const std::vector<Message> messages = MessagesOf(cart, cart.ends);
    // Messages come in offset order: hello, yes, cat, lonely. Index 2 is therefore cat, which
    // holds the two lines "Cat:" and "Mrrrow.".
    const Message& cat = messages[2];
    const std::vector<uint16_t> units = BuildMessage(*cart.reference, lines, cat, {TextUnits("Chat:"), TextUnits("Miaou !")});
    // Five characters, a control unit, seven characters and a control unit make 14 units. The
    // texts passed in hold no control units; 0xFF00 and 0xFFFF are carried over from the reference
    // message.
    ASSERT_EQ(units.size(), 5u + 1 + 7 + 1);
    EXPECT_EQ(units[5], 0xFF00);
    EXPECT_EQ(units.back(), 0xFFFF);
    for (size_t i = 0; i < units.size(); ++i)
        PutUnit(*cart.working, Cart::FreeStart + 2 * static_cast<int32_t>(i), units[i]);

    std::vector<ByteSpan> places;
    int32_t end = 0;
    ASSERT_TRUE(ReadMessageCopy(*cart.reference, *cart.working, lines, cat, Cart::FreeStart, &places, &end));
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0].start, Cart::FreeStart);
    // A place covers the characters without their control unit: "Chat:" fills 10 bytes, its 0xFF00
    // sits at +10, and the second line starts at +12. The end, by contrast, lies past the final
    // control unit, at +28.
    EXPECT_EQ(places[0].end, Cart::FreeStart + 10);
    EXPECT_EQ(places[1].start, Cart::FreeStart + 12);
    EXPECT_EQ(end, Cart::FreeStart + 2 * static_cast<int32_t>(units.size()));

    // Another control unit between the lines, or a copy two bytes off, is no copy.
    EXPECT_FALSE(ReadMessageCopy(*cart.reference, *cart.working, lines, cat, Cart::FreeStart + 2, &places, &end));
    // +10 is the unit between the two lines. The reference has 0xFF00 there, and the copy must
    // match it exactly, not just hold some control unit.
    PutUnit(*cart.working, Cart::FreeStart + 10, 0xFF01);
    EXPECT_FALSE(ReadMessageCopy(*cart.reference, *cart.working, lines, cat, Cart::FreeStart, &places, &end));
    // Four bytes before the image end leave room for two units, too few for two lines with their
    // control units.
    EXPECT_FALSE(ReadMessageCopy(*cart.reference, *cart.working, lines, cat, RomImageSize - 4, &places, &end));
}

// The working image's rewritten pointers are followed to where the message
// now is; a word rewritten to anything else is no move.
TEST(MessagesTest, FollowMovesReadsAMovedLineWherePointersNowLead)
{
    CraftedCartridge cart = MakeCraftedCartridge();
    std::vector<ScriptLine> lines = ScriptLines(*cart.reference);
    const std::vector<Message> before = MessagesOf(cart, cart.ends);
    const std::vector<uint16_t> units =
        BuildMessage(*cart.reference, lines, before[2], {TextUnits("Chat:"), TextUnits("Miaou !")});
    for (size_t i = 0; i < units.size(); ++i)
        PutUnit(*cart.working, Cart::FreeStart + 2 * static_cast<int32_t>(i), units[i]);
    // Only table A's word for cat is rewritten. Table B's still names the old place, and one moved
    // pointer is enough for the message to count as moved.
    PutWord(*cart.working, Cart::TableA + 8, CartridgeBase + Cart::FreeStart);
    // Garbage in hello's table word, and the rejected glyph-sheet word
    // rewritten to the copy: neither is a move.
    PutWord(*cart.working, Cart::TableA, CartridgeBase + Cart::FreeStart + 2);
    PutWord(*cart.working, Cart::GlyphWord, CartridgeBase + Cart::FreeStart);

    const ScriptMessages found = FollowMoves(*cart.reference, *cart.working, lines, cart.ends);
    ASSERT_EQ(found.messages.size(), 4u);
    EXPECT_FALSE(found.messages[0].Moved());
    EXPECT_FALSE(found.messages[1].Moved());
    ASSERT_TRUE(found.messages[2].Moved());
    EXPECT_EQ(found.messages[2].workingStart, Cart::FreeStart);
    // FollowMoves has written the new places into lines itself. The second line of the message
    // moves along although no pointer names it: 5 characters and a control unit put it 12 bytes
    // after the first.
    for (const ScriptLine& line : lines) {
        SCOPED_TRACE(FormatOffset(line.offset));
        if (line.offset == cart.cat) {
            EXPECT_EQ(line.WorkingOffset(), Cart::FreeStart);
            EXPECT_EQ(line.WorkingLength(), 5);
        } else if (line.offset == cart.mrrrow) {
            EXPECT_EQ(line.WorkingOffset(), Cart::FreeStart + 12);
            EXPECT_EQ(line.WorkingLength(), 7);
        } else {
            EXPECT_FALSE(line.Moved());
        }
    }
    // A fresh set of lines is needed, as the earlier one already carries the moves found above.
    std::vector<ScriptLine> unfollowed = ScriptLines(*cart.reference);
    EXPECT_TRUE(FollowMoves(*cart.reference, *cart.working, unfollowed, {}).messages.empty());
    for (const ScriptLine& line : unfollowed)
        EXPECT_FALSE(line.Moved()) << "without end units nothing moved";
}

// A word that leads its message to a copy lying over what the reference
// uses is no move, whatever reads there: the message stays where it was and
// the word is told, with the first thing the copy lies over. A copy in the
// free space is a move, and a second message led onto it is led over its line.
TEST(MessagesTest, ACopyOverLiveDataIsNoMove)
{
    const int32_t inSheet = FontSheetBase + 0x40;
    const int32_t inHeader = 0x10;
    const struct {
        const char* why;
        int32_t word;     // the word rewritten
        int32_t copyAt;   // where "Yes" and its end unit are written first (-1: none)
        int32_t to;       // where the word leads
        Holding over;
        int32_t overAt;
    } cases[] = {
        {"hello led onto cat's message, which reads as a copy of it", Cart::TableA, -1, 0, Holding::Line, 0},
        {"yes led onto a line no pointer names", Cart::TableA + 4, -1, 0, Holding::Line, 0},
        {"yes copied into the glyph sheet", Cart::TableA + 4, inSheet, inSheet, Holding::GlyphSheet, FontSheetBase},
        {"yes copied into the header", Cart::TableA + 4, inHeader, inHeader, Holding::Header, 0},
        {"yes copied over a lone word", Cart::TableA + 4, Cart::LoneLonely, Cart::LoneLonely, Holding::Pointer,
         Cart::LoneLonely},
        {"lonely led onto yes's copy in the free space", Cart::LoneLonely, Cart::FreeStart, Cart::FreeStart,
         Holding::Line, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        CraftedCartridge cart = MakeCraftedCartridge();
        int32_t to = c.to, overAt = c.overAt;
        if (c.word == Cart::TableA)
            to = overAt = cart.cat;
        else if (c.copyAt < 0)
            to = overAt = cart.unnamed;
        else if (c.word == Cart::LoneLonely)
            overAt = cart.yes;
        if (c.copyAt >= 0) {
            testing_support::PutScriptString(*cart.working, c.copyAt, "Yes", 0xFFFF);
            PutWord(*cart.working, Cart::TableA + 4, CartridgeBase + c.copyAt);
            PutWord(*cart.working, Cart::TableB + 4, CartridgeBase + c.copyAt);
        }
        PutWord(*cart.working, c.word, CartridgeBase + to);
        std::vector<ScriptLine> lines = ScriptLines(*cart.reference);
        const ScriptMessages found = FollowMoves(*cart.reference, *cart.working, lines, cart.ends);
        ASSERT_FALSE(found.ledOver.empty());
        const LedOver& led = found.ledOver.front();
        EXPECT_EQ(led.at, c.word);
        EXPECT_EQ(led.to, to);
        EXPECT_EQ(led.over.what, c.over);
        EXPECT_EQ(led.over.at, overAt);
        const Message* message = MessageHolding(found.messages, led.message);
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->start, c.word == Cart::TableA ? cart.hello : c.word == Cart::LoneLonely ? cart.lonely : cart.yes);
        EXPECT_FALSE(message->Moved());
        const bool yesMoved = c.word == Cart::LoneLonely;
        EXPECT_EQ(MessageHolding(found.messages, cart.yes)->Moved(), yesMoved) << "only a copy in free space moves";
        for (const ScriptLine& line : lines)
            EXPECT_EQ(line.Moved(), yesMoved && line.offset == cart.yes) << FormatOffset(line.offset);
    }
}

}  // namespace
