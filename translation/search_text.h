// A search text as the units it matches: what find looks for in an image.
#pragma once

#include "translation/script_text.h"

#include <cstdint>
#include <string_view>
#include <vector>

// The units that match at one position of a search: a character's code, and
// with case ignored its other case's code too.
using UnitChoice = std::vector<uint16_t>;

// The positions of `text` (put in NFC first), at most `maxCharacters`: a
// character matches its code and, with `ignoreCase`, the code of its other
// case wherever the table has both (É has no entry, so -i "É" matches é);
// a <XXXX> token matches its unit. A character with no code in either case
// gets a problem at its column and matches the space, as the dialog searches
// for it; `truncated` says whether characters were left over.
// Codes come from `table` (the game's, or a table file's one-letter entries).
std::vector<UnitChoice> SearchUnits(std::string_view text, bool ignoreCase, size_t maxCharacters,
                                    std::vector<TextProblem>* problems, bool* truncated,
                                    const TextTable& table = TextTable::Game());

// Units read as text through a table, with where each unit's text starts: what
// a search by text looks through.
struct UnitText {
    std::string text;
    std::vector<uint32_t> starts; // where the text of unit i begins
    std::vector<bool> tokens;     // whether unit i reads as a <XXXX> token
};

// A search for what the text says, whichever codes spell it: the units are
// read through the table (a code of several letters, "nte", matches any part
// of them; with case ignored each letter in either case) and the search text,
// put in NFC, is looked for in that text. A <XXXX> token is whole: a match
// takes it all or none of it.
class TextSearch {
public:
    TextSearch(const TextTable& table, std::string_view text, bool ignoreCase);

    // `count` units read as the search compares them (with case ignored, in
    // one case), appended to `out`.
    void Read(const uint16_t* units, size_t count, UnitText* out) const;

    // The units [first, last) of the first match that starts at or after
    // unit `from` of `read`; false when there is none.
    bool Find(const UnitText& read, size_t from, size_t* first, size_t* last) const;

    // Whether `units` hold the text.
    bool Holds(const std::vector<uint16_t>& units) const;

    // The characters of the search text that no code's text holds, so that
    // nothing can match, each at its column.
    std::vector<TextProblem> CharactersWithoutCode() const;

private:
    std::vector<std::string> texts_; // each code's text as compared
    std::string search_;
};
