// A script line's units as UTF-8 text and back. A character unit (value 0
// to 92) is its table character; any other unit is written <XXXX>, its
// 16-bit value in four upper-case hex digits. '<' has no table entry, so a
// token can never be read as text, and a token counts as one unit.
#pragma once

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
};

// The text of `count` units.
std::string UnitsToText(const uint16_t* units, size_t count);
std::string UnitsToText(const std::vector<uint16_t>& units);

// The units of `text`, put in Unicode NFC first, into `units` (cleared
// first). Returns false when a character has no table entry (a combining
// mark left over by NFC is named as one), a '<' starts no <XXXX> token or
// the bytes are not UTF-8; every such fault then goes to `problems` (cleared
// first) and `units` holds the units of the rest.
bool TextToUnits(std::string_view text, std::vector<uint16_t>* units, std::vector<TextProblem>* problems);
