/*
 * Splits a message's lines into rows of a fixed number of codes, finds the rows that start in the
 * middle of a word, and pads with spaces so that such words start a row. LayOutRows supplies the
 * rows MeasureMessage walks; WrapWords steps through the row boundaries itself and checks the
 * height with LineRows, through RowsOf. InsideWord and WordAround, which read codes through the
 * text table, decide for both what counts as a split word. No state is kept between calls.
 */
#include "script/message_box.h"

#include "translation/script_text.h"
#include "translation/utf8.h"

#include <algorithm>

int32_t LineRows(size_t codes, int32_t cells)
{
    if (codes == 0 || cells <= 0)
        return 1;
    // Rounds up: with 10 cells, 20 codes give 29 / 10 = 2 rows and 21 give 30 / 10 = 3. LayOutRows
    // must agree with this count.
    return static_cast<int32_t>((codes + static_cast<size_t>(cells) - 1) / static_cast<size_t>(cells));
}

std::vector<BoxRow> LayOutRows(const std::vector<std::vector<uint16_t>>& lines, int32_t cells)
{
    std::vector<BoxRow> rows;
    const size_t width = cells > 0 ? static_cast<size_t>(cells) : SIZE_MAX;
    for (size_t line = 0; line < lines.size(); ++line) {
        const size_t codes = lines[line].size();
        size_t first = 0;
        // The body runs before the test so that an empty line still yields a row, of count 0. With
        // 10 cells, 21 codes give rows of 10, 10 and 1.
        do {
            const size_t count = std::min(width, codes - first);
            rows.push_back({line, first, count});
            first += count;
        } while (first < codes);
    }
    return rows;
}

namespace {

// A character of a word: a letter or digit; punctuation, spaces and marks
// end it. Beyond ASCII every letter counts (accented, Cyrillic and the like),
// Latin-1's signs and the general punctuation excepted.
bool IsWordCharacter(char32_t c)
{
    if (c < 0x80)
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (c <= 0xBF || c == 0xD7 || c == 0xF7)
        return false;
    return !(c >= 0x2000 && c <= 0x206F) && !(c >= 0x3000 && c <= 0x303F);
}

// Whether the code's text begins (`atEnd` false) or ends with a word character.
bool LetterAt(const TextTable& table, uint16_t code, bool atEnd)
{
    const std::string* text = table.TextOf(code);
    if (text == nullptr || text->empty())
        return false;
    size_t at = 0;
    if (atEnd) {
        at = text->size() - 1;
        // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte of the last
        // character: for C3 A9 it goes from A9 to C3.
        while (at > 0 && (static_cast<uint8_t>((*text)[at]) & 0xC0) == 0x80)
            --at;
    }
    char32_t c = 0;
    if (DecodeUtf8At(*text, at, &c) <= 0)
        return false;
    return IsWordCharacter(c);
}

// Whether codes `at - 1` and `at` of `units` are letters of one word.
bool InsideWord(const TextTable& table, const std::vector<uint16_t>& units, size_t at)
{
    return at > 0 && at < units.size() && LetterAt(table, units[at - 1], true) && LetterAt(table, units[at], false);
}

// The word holding the code boundary `at`: its first code and its end.
std::pair<size_t, size_t> WordAround(const TextTable& table, const std::vector<uint16_t>& units, size_t at)
{
    size_t first = at;
    while (InsideWord(table, units, first))
        --first;
    size_t end = at;
    // The code at `at` is taken without a test, as callers have already found the boundary inside
    // a word. In THE CAT, one code a character, boundary 5 gives first 4 and end 7.
    while (end < units.size() && (end == at || InsideWord(table, units, end)))
        ++end;
    return {first, end};
}

int32_t RowsOf(const std::vector<std::vector<uint16_t>>& lines, int32_t cells)
{
    int32_t rows = 0;
    for (const std::vector<uint16_t>& line : lines)
        rows += LineRows(line.size(), cells);
    return rows;
}

} // namespace

MessageMeasure MeasureMessage(const std::vector<std::vector<uint16_t>>& lines, const TextTable& table,
                              const TextBox& box)
{
    MessageMeasure measure;
    const std::vector<BoxRow> rows = LayOutRows(lines, box.cells);
    measure.rows = static_cast<int32_t>(rows.size());
    for (size_t row = 0; row < rows.size(); ++row) {
        const std::vector<uint16_t>& units = lines[rows[row].line];
        // A word longer than a row is reported once for each row that starts inside it.
        if (rows[row].first == 0 || !InsideWord(table, units, rows[row].first))
            continue;
        const auto [first, end] = WordAround(table, units, rows[row].first);
        measure.wraps.push_back(
            {rows[row].line, row, first, UnitsToText(table, units.data() + first, end - first)});
    }
    return measure;
}

bool Overflows(int32_t rows, int32_t referenceRows, const TextBox& box)
{
    return box.Known() && rows > box.rows && rows > referenceRows;
}

std::vector<std::vector<uint16_t>> WrapWords(const std::vector<std::vector<uint16_t>>& lines, const TextTable& table,
                                             const TextBox& box, int32_t mostRows,
                                             const std::vector<size_t>& mostCodes)
{
    std::vector<std::vector<uint16_t>> wrapped = lines;
    if (!box.Known() || !table.HasSpace())
        return wrapped;
    const size_t cells = static_cast<size_t>(box.cells);
    const int32_t fits = std::max(box.rows, mostRows);
    for (size_t line = 0; line < wrapped.size(); ++line) {
        // Row ends from the line's start on: each word moved shifts those after it.
        for (size_t rowStart = cells; rowStart < wrapped[line].size(); rowStart += cells) {
            // Taken anew in each pass, because the assignment to `wrapped` below replaces the
            // vector this refers to.
            std::vector<uint16_t>& units = wrapped[line];
            if (!InsideWord(table, units, rowStart))
                continue;
            const auto [first, end] = WordAround(table, units, rowStart);
            // Past this test the padding is shorter than a row: a word that began at the previous
            // row start and crosses this one would have more than `cells` codes.
            if (end - first > cells)
                continue;
            // With 10 cells and a word in codes 8 to 12, the boundary 10 gives a pad of 2 and the
            // word moves to codes 10 to 14.
            const size_t pad = rowStart - first;
            std::vector<uint16_t> padded(units.begin(), units.begin() + static_cast<std::ptrdiff_t>(first));
            padded.insert(padded.end(), pad, table.SpaceCode());
            padded.insert(padded.end(), units.begin() + static_cast<std::ptrdiff_t>(first), units.end());
            // Takes back at most as many spaces as were added and stops at the moved word's end,
            // so the line never gets shorter than it was.
            for (size_t given = 0; given < pad && padded.size() > rowStart + (end - first) &&
                                   padded.back() == table.SpaceCode();
                 ++given)
                padded.pop_back();
            if (line < mostCodes.size() && padded.size() > mostCodes[line])
                continue;
            std::vector<std::vector<uint16_t>> tried = wrapped;
            tried[line] = padded;
            // Counts the whole message, not this line alone. As padding never shortens a line, a
            // message already over the limit comes back unchanged.
            if (RowsOf(tried, box.cells) > fits)
                continue;
            wrapped = std::move(tried);
        }
    }
    return wrapped;
}
