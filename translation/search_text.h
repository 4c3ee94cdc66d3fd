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
