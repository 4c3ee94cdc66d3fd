/*
 * Finds text in script units in two ways. SearchUnits turns the search text into units, a list of
 * acceptable ones per character, for comparing unit by unit. TextSearch goes the other way: Read
 * spells units out as text and Find looks for the search text in it, so a match does not depend on
 * how the line was split into codes and may lie inside an entry of several letters. Find needs a
 * UnitText made by Read of the same TextSearch, because table texts and search text are
 * case-folded alike in the constructor.
 */
#include "translation/search_text.h"

#include "translation/unicode_forms.h"
#include "translation/utf8.h"

#include <algorithm>

namespace {

// Each letter in one case of its own: the lowest of its cases, so that a
// letter and its other case read alike.
std::string OneCase(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        char32_t codePoint = 0;
        const int length = DecodeUtf8At(text, at, &codePoint);
        // A byte that is not UTF-8 is copied as it is, so the loop always moves on.
        if (length == 0) {
            out += text[at++];
            continue;
        }
        // For 'a' (0x61) the other case 'A' (0x41) is lower, so both become 'A'. The hex digits A
        // to F are thus unchanged, and a folded search text still matches the upper-case tokens
        // Read writes.
        char32_t lowest = codePoint;
        for (char32_t other : OtherCases(codePoint))
            lowest = std::min(lowest, other);
        AppendUtf8(lowest, out);
        at += static_cast<size_t>(length);
    }
    return out;
}

// The one unit of `piece` (a character or a token), or false when it has none.
bool OneUnit(const TextTable& table, std::string_view piece, uint16_t* unit)
{
    std::vector<uint16_t> units;
    std::vector<TextProblem> problems;
    if (!TextToUnits(table, piece, &units, &problems) || units.size() != 1)
        return false;
    *unit = units[0];
    return true;
}

} // namespace

// Positions in the result follow the characters of the composed text, a token counting as one. A
// faulty character still gets a choice, unit 0, to keep that order; 0 can also be a real unit, so
// look at `problems` before using the choices.
std::vector<UnitChoice> SearchUnits(std::string_view given, bool ignoreCase, size_t maxCharacters,
                                    std::vector<TextProblem>* problems, bool* truncated, const TextTable& table)
{
    const std::string composed = ToNfc(given);
    const std::string_view text = composed;
    std::vector<UnitChoice> choices;
    problems->clear();
    *truncated = false;
    int32_t column = 1;
    for (size_t at = 0; at < text.size(); ++column) {
        // Tested only while text remains: with a limit of 3, "abc" is not truncated and "abcd" is.
        if (choices.size() == maxCharacters) {
            *truncated = true;
            break;
        }
        if (const int32_t token = UnitTokenAt(text, at); token >= 0) {
            choices.push_back({static_cast<uint16_t>(token)});
            at += 6;
            continue;
        }
        char32_t codePoint = 0;
        const int length = DecodeUtf8At(text, at, &codePoint);
        if (length == 0) {
            problems->push_back({column, "character " + std::to_string(column) + " is not valid UTF-8"});
            choices.push_back({0});
            ++at;
            continue;
        }
        const std::string_view piece = text.substr(at, static_cast<size_t>(length));
        at += static_cast<size_t>(length);
        UnitChoice choice;
        uint16_t unit;
        if (piece != "<" && OneUnit(table, piece, &unit))
            choice.push_back(unit);
        if (ignoreCase) {
            for (char32_t other : OtherCases(codePoint)) {
                std::string otherText;
                AppendUtf8(other, otherText);
                // Two cases may share one unit, which is listed once.
                if (OneUnit(table, otherText, &unit) && std::find(choice.begin(), choice.end(), unit) == choice.end())
                    choice.push_back(unit);
            }
        }
        if (choice.empty()) {
            std::string shown(piece);
            problems->push_back({column, "'" + shown + "' (character " + std::to_string(column) +
                                             ") has no table entry"});
            choice.push_back(0);
        }
        choices.push_back(std::move(choice));
    }
    return choices;
}

TextSearch::TextSearch(const TextTable& table, std::string_view text, bool ignoreCase)
{
    // A code without text keeps an empty string here, which Read takes as the sign to write a
    // token.
    texts_.resize(CharTableSize);
    for (uint16_t code = 0; code < CharTableSize; ++code)
        if (const std::string* entry = table.TextOf(code))
            texts_[code] = ignoreCase ? OneCase(*entry) : *entry;
    search_ = ToNfc(text);
    if (ignoreCase)
        search_ = OneCase(search_);
}

// Appends to `out` without clearing it. No unit adds empty text, so `starts` rises strictly and
// Find can search it by halves.
void TextSearch::Read(const uint16_t* units, size_t count, UnitText* out) const
{
    for (size_t i = 0; i < count; ++i) {
        out->starts.push_back(static_cast<uint32_t>(out->text.size()));
        const uint16_t unit = units[i];
        const bool token = unit >= texts_.size() || texts_[unit].empty();
        out->tokens.push_back(token);
        if (token)
            AppendUnitToken(unit, out->text);
        else
            out->text += texts_[unit];
    }
}

bool TextSearch::Find(const UnitText& read, size_t from, size_t* first, size_t* last) const
{
    const size_t units = read.tokens.size();
    if (search_.empty() || from >= units)
        return false;
    const uint32_t textEnd = static_cast<uint32_t>(read.text.size());
    // The unit whose text holds byte `at`.
    auto unitAt = [&](size_t at) {
        // With starts 0, 1, 7, byte 6 gives index 2 from upper_bound, less one: unit 1.
        return static_cast<size_t>(std::upper_bound(read.starts.begin(), read.starts.begin() + units, at) -
                                   read.starts.begin()) - 1;
    };
    for (size_t at = read.text.find(search_, read.starts[from]); at != std::string::npos;
         at = read.text.find(search_, at + 1)) {
        const size_t begin = unitAt(at);
        const size_t end = unitAt(at + search_.size() - 1);
        const uint32_t endOfLast = end + 1 < read.starts.size() ? read.starts[end + 1] : textEnd;
        // A token matches only whole. In "A<0041>B" a search for "41" hits byte 4, but its unit
        // starts at byte 1, so the hit is passed over; "A<0041>" ends at byte 7 with the token and
        // gives units 0 up to, not including, 2.
        if ((read.tokens[begin] && read.starts[begin] != at) || (read.tokens[end] && endOfLast != at + search_.size()))
            continue;
        *first = begin;
        *last = end + 1;
        return true;
    }
    return false;
}

bool TextSearch::Holds(const std::vector<uint16_t>& units) const
{
    UnitText read;
    Read(units.data(), units.size(), &read);
    size_t first, last;
    return Find(read, 0, &first, &last);
}

std::vector<TextProblem> TextSearch::CharactersWithoutCode() const
{
    std::vector<TextProblem> problems;
    int32_t column = 1;
    for (size_t at = 0; at < search_.size(); ++column) {
        if (UnitTokenAt(search_, at) >= 0) {
            at += 6;
            continue;
        }
        char32_t codePoint = 0;
        const int length = DecodeUtf8At(search_, at, &codePoint);
        if (length == 0) {
            problems.push_back({column, "character " + std::to_string(column) + " is not valid UTF-8"});
            ++at;
            continue;
        }
        const std::string_view piece = std::string_view(search_).substr(at, static_cast<size_t>(length));
        at += static_cast<size_t>(length);
        bool held = false;
        // Being part of a longer entry is enough here, whereas SearchUnits wants a unit for the
        // character alone.
        for (const std::string& text : texts_)
            held = held || text.find(piece) != std::string::npos;
        if (!held) {
            problems.push_back({column, "'" + std::string(piece) + "' (" + CodePointName(codePoint) + ") has no table entry"});
        }
    }
    return problems;
}
