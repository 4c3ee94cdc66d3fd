// Finding typed text in an image and widening the match to the script string
// that holds it. Plain logic over a RomImage; the dialog only calls it.
#pragma once

#include "rom/rom_image.h"

#include <cstdint>

// The most units a SearchPattern holds. The find box gives at most 79.
constexpr int32_t SearchPatternCapacity = 100;

// The search text encoded as units: unit i is (code of character i, 0),
// stored little-endian so that it compares byte for byte with an image.
struct SearchPattern {
    uint8_t bytes[2 * SearchPatternCapacity];
    int32_t length;  // units
};

// Where a script string lies: the offset of its first unit and its number of
// character units.
struct ScriptStringExtent {
    int32_t offset;
    int32_t length;
};

// The string last found in WorkingImage: written only by a successful Search
// or Find Next, read by Replace String; (0, 0) at start and kept while the
// dialog is closed.
extern ScriptStringExtent CurrentString;

// What FindPattern gives when no candidate matches.
constexpr int32_t NoMatch = -1;

// The most characters of one script string that the modify box shows and that
// Replace String writes; the units of a longer string from here on are left
// as they are.
constexpr int32_t MaxEditedLength = 4000;

// The byte shown after a found string's text, so the user sees where it ends:
// the not sign in Windows-1252. It has no character code.
constexpr char EndMarker = static_cast<char>(0xAC);

// Room for a modify text: the characters, EndMarker and the terminating zero.
constexpr int32_t ModifyTextCapacity = MaxEditedLength + 2;

// How many units of `string`, from its first, the modify box shows and
// Replace String writes: all of them, up to MaxEditedLength, but none outside
// the image, whatever extent is passed.
int32_t EditedLength(const ScriptStringExtent& string);

// Encodes a zero-terminated Windows-1252 text; characters past the pattern's
// capacity are dropped.
SearchPattern BuildSearchPattern(const char* text);

// The lowest even offset at or after `start` where all units of `pattern` lie
// inside the image and equal the image's units; NoMatch otherwise, and always
// for an empty pattern. Never wraps round to offset 0.
int32_t FindPattern(const RomImage& image, int32_t start, const SearchPattern& pattern);

// The whole script string holding the character unit at `matchOffset`.
ScriptStringExtent LocateEnclosingString(const RomImage& image, int32_t matchOffset);

// The text of `string` followed by EndMarker and a terminating zero; a string
// longer than MaxEditedLength is cut to its first MaxEditedLength characters
// and has no EndMarker, since its end is not shown.
void BuildModifyText(const RomImage& image, const ScriptStringExtent& string,
                     char (&text)[ModifyTextCapacity]);
