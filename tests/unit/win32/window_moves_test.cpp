#include "win32/window_moves.h"

#include "editor/string_replace.h"
#include "tests/unit/support/view_test_support.h"
#include "view/page_layout.h"

#include <gtest/gtest.h>

namespace {

using view_testing::MovedMessage;
using view_testing::PutMovedMessage;

class WindowMovesTest : public view_testing::ViewTest {};

// Each moved line as (offset, working offset, working length).
std::vector<std::vector<int32_t>> Triples(const MovedLines& moved)
{
    std::vector<std::vector<int32_t>> triples;
    for (const MovedLine& line : moved)
        triples.push_back({line.offset, line.workingOffset, line.workingLength});
    return triples;
}

// Each line of the moved message at its place in the copy, with its length
// there; the line after the message is not listed.
TEST_F(WindowMovesTest, FindsEachLineOfAMovedMessageInItsCopy)
{
    const MovedMessage message = PutMovedMessage(reference_, working_);
    const MovedLines moved = FindMovedLines(reference_, working_, {0xFFFF});
    const std::vector<std::vector<int32_t>> expected = {{message.hello, message.copy, 5},
                                                        {message.world, message.copy + 12, 4}};
    EXPECT_EQ(Triples(moved), expected);
    EXPECT_EQ(FindMovedLine(moved, message.stay), nullptr);
}

TEST_F(WindowMovesTest, NothingMovesWithoutEndUnitsOrAChangedPointer)
{
    PutMovedMessage(reference_, working_);
    EXPECT_TRUE(FindMovedLines(reference_, working_, {}).empty()) << "no end units: no messages";
    EXPECT_TRUE(FindMovedLines(reference_, reference_, {0xFFFF}).empty()) << "the pointer leads where it did";

    // A pointer that leads to no copy of the message is no move.
    working_.bytes[0x700000 + 2 * 5] = 0x41; // the control unit after HALLO turned into a character
    working_.bytes[0x700000 + 2 * 5 + 1] = 0;
    EXPECT_TRUE(FindMovedLines(reference_, working_, {0xFFFF}).empty());
}

// Replace String over the copy keeps it a copy of the message (the same
// units, the same control units), so the working view goes on drawing the
// message from there, now with the new text; the old place is untouched.
TEST_F(WindowMovesTest, ReplaceStringInTheCopyShowsInTheWorkingView)
{
    const MovedMessage message = PutMovedMessage(reference_, working_);
    ReplaceStringText(working_, {message.copy, 5}, "HEJSA");
    const MovedLines moved = FindMovedLines(reference_, working_, {0xFFFF});
    ASSERT_EQ(moved.size(), 2u);

    ScriptViewState state = InitialViewState();
    state.showWorking = true;
    const PageLayout layout = LayOutPage(state, reference_, working_, {0, 30, 0, 100}, moved);
    std::string line0;
    for (const GlyphCall& glyph : layout.glyphs)
        if (glyph.line == 0 && glyph.column >= FirstCharColumn)
            line0 += RomCodeToText(static_cast<uint8_t>(glyph.code));
    EXPECT_EQ(line0, "HEJSA");
    EXPECT_EQ(working_.bytes[message.hello + 2], TextToRomCode('E')) << "the old HELLO stays";
}

} // namespace
