// The fixed table between the game's ROM character codes (0 to 92, which are
// also glyph numbers of the font sheet) and Windows-1252 text characters.
#pragma once

#include <cstdint>

constexpr int CharTableSize = 93;

struct CharPair {
    uint8_t text;  // Windows-1252 byte
    uint8_t code;  // ROM character code
};

// The 93 pairs, filled by BuildCharTable at start-up and only read afterwards.
extern CharPair CharTable[CharTableSize];

void BuildCharTable();

// The code paired with `text`, or 0 (the space's code) when it has no pair.
uint8_t TextToRomCode(uint8_t text);

// The character paired with `code`; a space for codes above 92, which no caller passes.
uint8_t RomCodeToText(uint8_t code);
