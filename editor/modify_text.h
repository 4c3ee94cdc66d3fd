// The text of a found script string as the modify box shows it, and how much
// of a string the editor shows and overwrites.
#pragma once

#include "editor/string_search.h"
#include "rom/rom_image.h"

#include <cstdint>
#include <string>

// The most characters of one script string that the modify box shows and that
// Replace String writes; the units of a longer string from here on are left
// as they are.
constexpr int32_t MaxEditedLength = 4000;

// The byte shown after a found string's text, so the user sees where it ends:
// the not sign in Windows-1252. It has no character code.
constexpr char EndMarker = static_cast<char>(0xAC);

// The longest modify text: the characters and EndMarker.
constexpr int32_t MaxModifyTextLength = MaxEditedLength + 1;

// How many units of `string`, from its first, the modify box shows and
// Replace String writes: all of them, up to MaxEditedLength, but none outside
// the image, whatever extent is passed.
int32_t EditedLength(const ScriptStringExtent& string);

// The text of `string` followed by EndMarker; a string longer than
// MaxEditedLength is cut to its first MaxEditedLength characters and has no
// EndMarker, since its end is not shown.
std::string BuildModifyText(const RomImage& image, const ScriptStringExtent& string);
