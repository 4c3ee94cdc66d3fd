// The fixed table between the game's ROM character codes (0 to 92, which are
// also glyph numbers of the font sheet) and Windows-1252 text characters.
#pragma once

#include <cstdint>

// The number of character codes. A 16-bit unit of the script below it is a
// character; every other unit is a control unit.
constexpr int CharTableSize = 93;

// Entry i is the text character (a Windows-1252 byte) of code i. The game's
// table is irregular and kept exactly so: no capital K (L follows J), the
// space is code 0, only the left curly bracket, and 13 accented letters.
constexpr uint8_t CharTable[CharTableSize] = {
    0x20, 0x21, 0x22, 0x27, 0x28, 0x29, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F,             // 0-10
    '0', '1', '2', '3', '4', '5', '6', '7', '8', '9',                             // 11-20
    0x3A, 0x3B, 0x3D, 0x3F,                                                       // 21-24
    'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J',                             // 25-34
    'L', 'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z',    // 35-49
    0x5B, 0x5D, 0x5F,                                                             // 50-52
    'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm',              // 53-65
    'n', 'o', 'p', 'q', 'r', 's', 't', 'u', 'v', 'w', 'x', 'y', 'z',              // 66-78
    0x7B,                                                                         // 79
    0xB0, 0xE0, 0xE2, 0xE7, 0xE8, 0xE9, 0xEA, 0xEE, 0xEF, 0xF4, 0xF9, 0xFB, 0xE6, // 80-92
};

// The code paired with `text`, or 0 (the space's code) when it has no pair.
constexpr uint8_t TextToRomCode(uint8_t text)
{
    for (int code = 0; code < CharTableSize; ++code)
        if (CharTable[code] == text)
            return static_cast<uint8_t>(code);
    return 0;
}

// The character paired with `code`; a space for codes above 92, which no caller passes.
constexpr uint8_t RomCodeToText(uint8_t code)
{
    return code < CharTableSize ? CharTable[code] : 0x20;
}
