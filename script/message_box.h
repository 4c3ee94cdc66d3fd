// The game's text box: how many rows a message takes as the engine lays it
// out, where a row ends inside a word, and the spaces that move such a word
// to the start of its row. As the demo's engine does, each line of a message
// starts a new row, a row holds `cells` codes (a letter group is one code, one
// cell) and the next code goes on at the next row; the box shows `rows` rows.
#pragma once

#include "translation/text_table.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct TextBox {
    int32_t cells = 0; // codes a row holds; 0: the game's box is not known
    int32_t rows = 0;  // rows the box shows

    bool Known() const { return cells > 0 && rows > 0; }
};

// The rows a line of `codes` codes takes in rows of `cells`: an empty line
// still takes its row.
int32_t LineRows(size_t codes, int32_t cells);

// One row of a message as the box lays it out: `count` codes of line `line`
// from its code `first`.
struct BoxRow {
    size_t line;
    size_t first;
    size_t count;
};

// The rows of a message whose lines hold `lines` (each line's codes, the
// control units between them left out: they take no cell).
std::vector<BoxRow> LayOutRows(const std::vector<std::vector<uint16_t>>& lines, int32_t cells);

// A row that ends inside a word: the last code of a row and the first of the
// next are both letters of it.
struct WordWrap {
    size_t line;       // the line it is in
    size_t row;        // the message's row that starts inside the word
    size_t wordStart;  // the word's first code in the line
    std::string word;  // the whole word, read through the table
};

struct MessageMeasure {
    int32_t rows = 0;
    std::vector<WordWrap> wraps; // in row order
};

// The rows `lines` take in `box` and the words its rows end inside, the
// codes read through `table` (a code it does not know is no letter).
MessageMeasure MeasureMessage(const std::vector<std::vector<uint16_t>>& lines, const TextTable& table,
                              const TextBox& box);

// Whether a message of `rows` rows is the translator's overflow: past the
// box, and past the `referenceRows` the original message takes (whose own
// overflow is the game's).
bool Overflows(int32_t rows, int32_t referenceRows, const TextBox& box);

// `lines` with spaces (the table's) put before each word a row ends inside,
// so that it starts its row instead, trailing spaces of its line given up
// for them first. A word is left as it is where it is longer than a row, where
// the message would no longer fit the box (nor `mostRows`, when more), or
// where its line would hold more codes than its `mostCodes` (one per line).
// Spaces go between codes only, so no letter group is split; wrapped lines
// wrap to themselves.
std::vector<std::vector<uint16_t>> WrapWords(const std::vector<std::vector<uint16_t>>& lines, const TextTable& table,
                                             const TextBox& box, int32_t mostRows,
                                             const std::vector<size_t>& mostCodes);
