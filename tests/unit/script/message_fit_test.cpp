#include "script/message_fit.h"

#include "script/pointer_scan.h"
#include "tests/unit/script/crafted_cartridge.h"
#include "tests/unit/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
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

TEST(MessageFitTest, EachChangedMessageIsMeasuredWhole)
{
    CraftedCartridge cart = MakeCraftedCartridge();
    std::vector<ScriptLine> lines = ScriptLines(*cart.reference);
    const std::vector<Message> messages =
        FindMessages(*cart.reference, lines, ScanPointers(*cart.reference, TargetsOf(lines, false)), cart.ends);
    // World in place, one letter changed: its message takes as many rows as before.
    PutScriptString(*cart.working, cart.world, "Worle", 0xFFFF);
    // Cat: moved and grown to 10 codes, 4 rows where the reference has 2.
    PutScriptString(*cart.working, CraftedCartridge::FreeStart, "Cats, meow", 0xFF00);
    ScriptLine& cat = lines[LineAt(lines, cart.cat)];
    cat.movedOffset = CraftedCartridge::FreeStart;
    cat.movedLength = 10;
    // Unnamed, which no pointer names, is measured alone.
    PutScriptString(*cart.working, cart.unnamed, "Unnamee", 0xFFFF);

    const TextBox box{3, 2};
    const std::vector<size_t> changed = {LineAt(lines, cart.world), LineAt(lines, cart.cat),
                                         LineAt(lines, cart.unnamed)};
    const auto isChanged = [&](size_t i) { return std::find(changed.begin(), changed.end(), i) != changed.end(); };
    const std::vector<MessageFit> fits =
        MeasureChangedMessages(*cart.reference, *cart.working, lines, messages, TextTable::Game(), box, isChanged);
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
    EXPECT_TRUE(MeasureChangedMessages(*cart.reference, *cart.working, lines, messages, TextTable::Game(), TextBox{},
                                       isChanged)
                    .empty())
        << "no box, nothing measured";
}

} // namespace
