/*
 * Checks how a message is laid out in a box of fixed width: how many rows its lines take, which
 * words a row's end cuts, and where spaces go to keep those words whole. Test lines are written as
 * text, encoded to units with a table, measured or wrapped as units, and turned back to text for
 * comparison. Widths count codes, not letters, so a letter group fills one cell.
 */
#include "script/message_box.h"

#include "script/translation_import.h"
#include "translation/script_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The game's table with "ch" as one code (a letter group) in place of "[",
// and "ü" in place of "]".
const TextTable& GroupTable()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const TextTable table = [] {
        TextTable made;
        for (uint16_t code = 0; code < CharTableSize; ++code) {
            const std::string& text = *TextTable::Game().TextOf(code);
            // Replacing the text under the same code leaves the other codes as they are in the
            // game's table.
            made.Add(code, text == "[" ? "ch" : text == "]" ? "\u00FC" : text);
        }
        return made;
    }();
    return table;
}

// Keeps one inner vector per line, even for an empty line, because each line takes at least one
// row.
std::vector<std::vector<uint16_t>> Encoded(const std::vector<std::string>& lines, const TextTable& table)
{
    std::vector<std::vector<uint16_t>> units;
    for (const std::string& line : lines)
        units.push_back(EncodeTranslation(table, line).units);
    return units;
}

// Needs the table the lines were encoded with: the code that reads "ch" in GroupTable is "[" in
// the game's.
std::vector<std::string> Texts(const std::vector<std::vector<uint16_t>>& lines, const TextTable& table)
{
    std::vector<std::string> texts;
    for (const std::vector<uint16_t>& line : lines)
        texts.push_back(UnitsToText(table, line));
    return texts;
}

const TextBox Box{10, 3};

// Rows are cut every 10 codes. The 25 codes of "abc def ghi jklm nopq rst" fall into "abc def gh",
// "i jklm nop" and "q rst", so ghi and nopq are the words cut.
TEST(MessageBox, RowsOfAMessage)
{
    const struct {
        const char* what;
        std::vector<std::string> lines;
        int32_t rows;
        std::vector<std::string> words; // the words its rows end inside
    } cases[] = {
        {"an empty line takes its row", {""}, 1, {}},
        {"exactly a row", {"abcd efghi"}, 1, {}},
        {"one code past a row goes on at the next", {"abcd efghi."}, 2, {}},
        {"each line starts a row", {"ab", "cd", "ef"}, 3, {}},
        {"the last row of the box", {"abcd efghi", "x", "y z"}, 3, {}},
        {"past the box", {"abcd efghi", "x", "y z", "w"}, 4, {}},
        {"a line longer than two rows", {"abc def ghi jklm nopq rst"}, 3, {"ghi", "nopq"}},
        {"a word across a row's end", {"Zimmer kostet"}, 2, {"kostet"}},
        {"a word ending at a row's end", {"abc Zimmer ab"}, 2, {}},
        {"a space first in the next row is no wrap", {"abcdefghij klm"}, 2, {}},
        {"punctuation after a row's end is no wrap", {"abcdefghij, klm"}, 2, {}},
        {"letters beyond ASCII are letters", {"Gem\u00FCtlichkeit"}, 2, {"Gem\u00FCtlichkeit"}},
    };
    for (const auto& test : cases) {
        const MessageMeasure measure = MeasureMessage(Encoded(test.lines, GroupTable()), GroupTable(), Box);
        EXPECT_EQ(measure.rows, test.rows) << test.what;
        std::vector<std::string> words;
        // Wraps are compared in order and repeats are kept, since a word longer than a row can be
        // cut more than once.
        for (const WordWrap& wrap : measure.wraps)
            words.push_back(wrap.word);
        EXPECT_EQ(words, test.words) << test.what;
    }
}

TEST(MessageBox, LetterGroupsTakeOneCell)
{
    // "Nacht" in five letters and four codes: the group keeps it in the row.
    const auto lines = Encoded({"pro Nacht!"}, GroupTable());
    ASSERT_EQ(lines[0].size(), 9u);
    EXPECT_EQ(MeasureMessage(lines, GroupTable(), {9, 1}).rows, 1);
    // Seven cells hold "pro Nach", so the row ends before the t, yet the wrap reports the whole
    // word.
    const MessageMeasure split = MeasureMessage(lines, GroupTable(), {7, 2});
    ASSERT_EQ(split.wraps.size(), 1u);
    EXPECT_EQ(split.wraps[0].word, "Nacht");
    EXPECT_EQ(split.wraps[0].row, 1u);
}

// Rows count as overflow when they exceed both the box's rows and the reference's. With 3 rows in
// the box, 4 against a reference of 3 overflows and 4 against 4 does not.
TEST(MessageBox, OverflowIsTheTranslators)
{
    EXPECT_TRUE(Overflows(4, 3, Box));
    EXPECT_FALSE(Overflows(3, 2, Box)) << "the box's last row";
    EXPECT_FALSE(Overflows(4, 4, Box)) << "the reference overflows as much";
    EXPECT_TRUE(Overflows(5, 4, Box)) << "more than the reference";
    EXPECT_FALSE(Overflows(40, 1, TextBox{})) << "no box known";
}

TEST(MessageBox, ControlUnitsTakeNoCell)
{
    // A line holding only control units between two lines starts a row of its own,
    // and the control units beside lines (never in their codes) add nothing.
    EXPECT_EQ(MeasureMessage({{0x0001, 0x0002}, {}, {0x0003}}, TextTable::Game(), Box).rows, 3);
    // Codes divided by the width, rounded up, but never below one row.
    EXPECT_EQ(LineRows(0, 10), 1);
    EXPECT_EQ(LineRows(10, 10), 1);
    EXPECT_EQ(LineRows(11, 10), 2);
}

// An empty `most` sets no length limit, and `mostRows` raises the box's row limit when it is
// larger. In "ab cd efghi jk lmnopq", efghi would start at cell 6 and cross cell 10, so four
// spaces are added. That shift puts lmnopq at cell 19, and one more space takes it to 20.
TEST(MessageBox, WrapPutsTheWordAtItsRowsStart)
{
    const struct {
        const char* what;
        std::vector<std::string> lines;
        std::vector<size_t> most;
        int32_t mostRows;
        std::vector<std::string> wrapped;
    } cases[] = {
        {"padded, trailing spaces given up", {"Zimmer kostet     "}, {18}, 0, {"Zimmer    kostet  "}},
        {"two words in one line", {"ab cd efghi jk lmnopq"}, {}, 0, {"ab cd     efghi jk  lmnopq"}},
        {"no room left in the line", {"Zimmer kostet"}, {13}, 0, {"Zimmer kostet"}},
        {"a line that may grow", {"Zimmer kostet"}, {SIZE_MAX}, 0, {"Zimmer    kostet"}},
        {"the message would overflow", {"a", "b", "Zimmer kostet"}, {}, 0, {"a", "b", "Zimmer kostet"}},
        {"the reference's rows allow it", {"a", "b", "Zimmer kostet"}, {}, 4, {"a", "b", "Zimmer    kostet"}},
        {"a word longer than a row", {"Donaudampfschiff"}, {}, 0, {"Donaudampfschiff"}},
        {"nothing to wrap", {"Ein Zimmer"}, {}, 0, {"Ein Zimmer"}},
    };
    for (const auto& test : cases) {
        const auto lines = Encoded(test.lines, TextTable::Game());
        const auto wrapped = WrapWords(lines, TextTable::Game(), Box, test.mostRows, test.most);
        EXPECT_EQ(Texts(wrapped, TextTable::Game()), test.wrapped) << test.what;
        // Compares units rather than text, so a change of codes that reads the same would also
        // show.
        EXPECT_EQ(WrapWords(wrapped, TextTable::Game(), Box, test.mostRows, test.most), wrapped)
            << test.what << ": a second wrap changes nothing";
    }
}

TEST(MessageBox, WrapNeverSplitsALetterGroup)
{
    // "ch" is one code: the spaces go before the word, never between c and h.
    const auto lines = Encoded({"Die Nacht"}, GroupTable());
    // In rows of 6 the word starts at cell 4 and would be cut before "ch". Two more spaces move it
    // to cell 6, making 3 + 3 + 4 = 10 codes.
    const auto wrapped = WrapWords(lines, GroupTable(), {6, 3}, 0, {});
    EXPECT_EQ(Texts(wrapped, GroupTable()), std::vector<std::string>{"Die   Nacht"});
    EXPECT_EQ(wrapped[0].size(), 10u) << "ch stays one code";
    EXPECT_TRUE(MeasureMessage(wrapped, GroupTable(), {6, 3}).wraps.empty());
}

} // namespace
