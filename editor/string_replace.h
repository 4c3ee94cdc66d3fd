// Overwriting a script string in place with typed text. Plain logic over a
// RomImage and a string.
#pragma once

#include "editor/string_search.h"
#include "rom/rom_image.h"

#include <string>
#include <string_view>

// Writes `text` (zero-terminated Windows-1252) over the first
// EditedLength(string) units of `string`: the low byte of unit i becomes the
// code of character i, or 0 (a space) past the end of the text. Characters
// beyond that length are dropped. High bytes are not touched, so every unit
// stays a character unit and the string keeps its offset and length.
void ReplaceStringText(RomImage& image, const ScriptStringExtent& string, const char* text);

// Every character of the UTF-8 `text` that the game's table has no code for,
// one a line with its place ("Character 3: 'ł' (U+0142) has no code in the
// game's table."); empty when there is none. EndMarker is no such character:
// Replace String writes it as a space, as the end of the text.
std::string CharactersWithoutCode(std::string_view text);
