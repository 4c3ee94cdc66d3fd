// Overwriting a script string in place with typed text. Plain logic over a
// RomImage and a string.
#pragma once

#include "editor/string_search.h"
#include "rom/rom_image.h"

// Writes `text` (zero-terminated Windows-1252) over the first
// EditedLength(string) units of `string`: the low byte of unit i becomes the
// code of character i, or 0 (a space) past the end of the text. Characters
// beyond that length are dropped. High bytes are not touched, so every unit
// stays a character unit and the string keeps its offset and length.
void ReplaceStringText(RomImage& image, const ScriptStringExtent& string, const char* text);
