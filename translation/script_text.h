// A script line's units as UTF-8 text and back, through a TextTable (the
// game's own unless told otherwise). A code of the table is its text; any
// other unit is written <XXXX>, its 16-bit value in four upper-case hex
// digits. No table text holds '<', so a token can never be read as text, and
// a token counts as one unit.
#pragma once

#include "translation/text_table.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A character of a text that is no unit: its column (from 1, counting
// characters) and why.
struct TextProblem {
    int32_t column = 0;
    std::string message;
    char32_t letter = 0; // a character the table has no entry for; 0 for any other fault
};

// The value of the <XXXX> token at byte `at` (at most text.size()) of
// `text`, or -1 when none starts there.
int32_t UnitTokenAt(std::string_view text, size_t at);

// `unit` as its <XXXX> token; AppendUnitToken appends the same to `out`.
std::string UnitToken(uint16_t unit);
void AppendUnitToken(uint16_t unit, std::string& out);

// The text of `count` units.
std::string UnitsToText(const TextTable& table, const uint16_t* units, size_t count);
std::string UnitsToText(const TextTable& table, const std::vector<uint16_t>& units);
std::string UnitsToText(const uint16_t* units, size_t count);
std::string UnitsToText(const std::vector<uint16_t>& units);

// The units of `text`, put in Unicode NFC first, into `units` (cleared
// first): the fewest codes the table allows, and where several encodings are
// equally short, at each position the longest text that still leads to a
// shortest one. Returns false when a character has no table entry (nor a
// place in one of several letters; a combining mark left over by NFC is
// named as one), a '<' starts no <XXXX> token or the bytes are not UTF-8;
// every such fault then goes to `problems` (cleared first), and `units` holds
// the units of the rest, so units plus problems is how many codes the text
// would take with one code for each faulty character.
bool TextToUnits(const TextTable& table, std::string_view text, std::vector<uint16_t>* units,
                 std::vector<TextProblem>* problems);
bool TextToUnits(std::string_view text, std::vector<uint16_t>* units, std::vector<TextProblem>* problems);

// The most bytes a text that `units` units of `table` can hold may have as
// given: NFC, which encoding applies first, makes a UTF-8 text at most three
// times shorter (a Greek letter and two accents, three Hangul jamo, become
// one character). A longer text is too long in any encoding, so it is
// refused without being composed or encoded.
size_t MostTextBytes(const TextTable& table, size_t units);

// `text` without its trailing spaces.
std::string_view WithoutTrailingSpaces(std::string_view text);
