// Overwriting a script string in place with typed text, and the text handling
// of the append commands. Plain logic over a RomImage and strings.
#pragma once

#include "editor/string_search.h"

#include <cstddef>
#include <cstdint>

// The units Replace String writes: unit i holds the code of the modify text's
// character i, or 0 (a space) past its end. Rebuilt by every ReplaceStringText.
extern uint8_t ReplacementBuffer[2 * MaxEditedLength];

// Writes `text` (zero-terminated Windows-1252) over the first
// EditedLength(string) units of `string`: the low byte of unit i becomes the
// code of character i, or 0 past the end of the text. Characters beyond that
// length are dropped. High bytes are not touched, so every unit stays a
// character unit and the string keeps its offset and length.
void ReplaceStringText(RomImage& image, const ScriptStringExtent& string, const char* text);

// Appends `addition` to the zero-terminated `text` held in `capacity` bytes,
// as far as it fits.
void AppendText(char* text, size_t capacity, const char* addition);
