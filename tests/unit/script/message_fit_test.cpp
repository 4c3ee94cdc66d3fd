#include "script/message_fit.h"

#include "script/pointer_scan.h"
#include "tests/unit/script/crafted_cartridge.h"
#include "tests/unit/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using testing_support::PutScriptString;

size_t LineAt(const std::vector<ScriptLine>& lines, int32_t offset)
{
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].offset == offset)
            return i;
    ADD_FAILURE() << "no line at " << offset;
    return 0;
}

// The crafted cartridge with a line changed in three messages, measured in a
// box of 3 cells and 2 rows.
struct Measured {
    static constexpr TextBox Box{3, 2};
    CraftedCartridge cart = MakeCraftedCartridge();
    std::vector<ScriptLine> lines = ScriptLines(*cart.reference);
    std::vector<Message> messages =
        FindMessages(*cart.reference, lines, ScanPointers(*cart.reference, TargetsOf(lines, false)), cart.ends);
    std::vector<size_t> changed;
    std::vector<MessageFit> fits;

    Measured()
    {
        // World in place, one letter changed: its message takes as many rows as before.
        PutScriptString(*cart.working, cart.world, "Worle", 0xFFFF);
        // Cat: moved and grown to 10 codes, 4 rows where the reference has 2.
        PutScriptString(*cart.working, CraftedCartridge::FreeStart, "Cats, meow", 0xFF00);
        ScriptLine& cat = lines[LineAt(lines, cart.cat)];
        cat.movedOffset = CraftedCartridge::FreeStart;
        cat.movedLength = 10;
        // Unnamed, which no pointer names, is measured alone.
        PutScriptString(*cart.working, cart.unnamed, "Unnamee", 0xFFFF);
        changed = {LineAt(lines, cart.world), LineAt(lines, cart.cat), LineAt(lines, cart.unnamed)};
        fits = MeasureChangedMessages(*cart.reference, *cart.working, lines, messages, TextTable::Game(), Box,
                                      [&](size_t i) { return IsChanged(i); });
    }

    bool IsChanged(size_t i) const { return std::find(changed.begin(), changed.end(), i) != changed.end(); }
};

TEST(MessageFitTest, EachChangedMessageIsMeasuredWhole)
{
    const Measured measured;
    const CraftedCartridge& cart = measured.cart;
    const std::vector<MessageFit>& fits = measured.fits;
    const struct {
        int32_t start;
        size_t lines;
        int32_t rows, referenceRows;
        bool overflows;
        std::vector<std::string> words; // "Hello" wraps too, but in a line that did not change
    } expected[] = {
        {cart.hello, 2, 4, 4, false, {"Worle"}},
        {cart.cat, 2, 7, 5, true, {"Cats", "meow"}},
        {cart.unnamed, 1, 3, 3, false, {"Unnamee", "Unnamee"}},
    };
    ASSERT_EQ(fits.size(), std::size(expected));
    for (size_t i = 0; i < fits.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(fits[i].start, expected[i].start);
        EXPECT_EQ(fits[i].lines.size(), expected[i].lines);
        EXPECT_EQ(fits[i].rows, expected[i].rows);
        EXPECT_EQ(fits[i].referenceRows, expected[i].referenceRows);
        EXPECT_EQ(fits[i].overflows, expected[i].overflows);
        std::vector<std::string> words;
        for (const WordWrap& wrap : fits[i].wraps)
            words.push_back(wrap.word);
        EXPECT_EQ(words, expected[i].words);
        EXPECT_TRUE(fits[i].Marked());
    }
    EXPECT_TRUE(MeasureChangedMessages(*cart.reference, *cart.working, measured.lines, measured.messages,
                                       TextTable::Game(), TextBox{}, [&](size_t i) { return measured.IsChanged(i); })
                    .empty())
        << "no box, nothing measured";
}

TEST(MessageFitTest, WrapRoomGrowsOnlyALineWhoseMessageCanMove)
{
    const Measured measured;
    const std::vector<MessageFit>& fits = measured.fits;
    ASSERT_EQ(fits.size(), 3u);
    const auto room = [&](const MessageFit& fit, bool mayMove) {
        return WrapRoom(fit, measured.lines, measured.messages, mayMove);
    };
    const auto lengths = [&](const MessageFit& fit) {
        std::vector<size_t> each;
        for (size_t i : fit.lines)
            each.push_back(static_cast<size_t>(measured.lines[i].length));
        return each;
    };
    // Hello and world, in place: a pointer names their message.
    EXPECT_EQ(room(fits[0], false), lengths(fits[0]));
    EXPECT_EQ(room(fits[0], true), std::vector<size_t>(2, SIZE_MAX));
    // Cat moved: its copy has no fixed length, whether or not messages may move now.
    EXPECT_EQ(room(fits[1], false)[0], SIZE_MAX);
    EXPECT_EQ(room(fits[1], true), std::vector<size_t>(2, SIZE_MAX));
    // Unnamed: no pointer names it, so it never grows.
    EXPECT_EQ(room(fits[2], true), lengths(fits[2]));
}

} // namespace
