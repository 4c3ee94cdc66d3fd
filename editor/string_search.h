// Finding typed text in an image and widening the match to the script string
// that holds it. Plain logic over a RomImage; the editor only calls it.
#pragma once

#include "rom/rom_image.h"

#include <cstdint>
#include <vector>

// The most units a SearchPattern holds. The find box gives at most 79.
constexpr int32_t SearchPatternCapacity = 100;

// The search text encoded as units: unit i is (code of character i, 0),
// stored little-endian so that it compares byte for byte with an image.
struct SearchPattern {
    uint8_t bytes[2 * SearchPatternCapacity];
    int32_t length; // units
};

// Where a script string lies: the offset of its first unit and its number of
// character units.
struct ScriptStringExtent {
    int32_t offset;
    int32_t length;
};

// A search as positions, each matching any of a set of units (a letter in
// either case, a unit of any value).
using UnitChoices = std::vector<std::vector<uint16_t>>;

// What FindChoices and FindPattern give when no candidate matches.
constexpr int32_t NoMatch = -1;

// Encodes a zero-terminated Windows-1252 text; characters past the pattern's
// capacity are dropped.
SearchPattern BuildSearchPattern(const char* text);

// The lowest even offset at or after `start` (0 for a negative start) where
// all positions of `choices` lie inside the image and each of the image's
// units there is one of its position's units; NoMatch otherwise, and always
// for no positions or a position with no unit. Never wraps round to offset 0.
int32_t FindChoices(const RomImage& image, int32_t start, const UnitChoices& choices);

// The dialog's search: FindChoices with the one unit of each of `pattern`'s
// positions; NoMatch always for an empty pattern.
int32_t FindPattern(const RomImage& image, int32_t start, const SearchPattern& pattern);

// The whole script string holding the character unit at `matchOffset`.
ScriptStringExtent LocateEnclosingString(const RomImage& image, int32_t matchOffset);
