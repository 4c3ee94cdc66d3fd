// Windows-1252, the encoding of the char table's characters: the one place
// that says which Unicode character each byte is. Every conversion of the
// script's text (the dialog's UTF-16, the translation files' UTF-8, the demo
// script) goes through these two functions.
#pragma once

#include <cstdint>

// The characters of the bytes 0x80 to 0x9F, where Windows-1252 differs from
// Latin-1; 0 for the five bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D) that have none.
// Every other byte is the Unicode character of its own value.
constexpr char32_t Windows1252HighCharacters[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,      // 88-8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178, // 98-9F
};

// The Unicode character of a Windows-1252 byte: false for the five bytes that have none.
constexpr bool Windows1252ToUnicode(uint8_t byte, char32_t* codePoint)
{
    if (byte < 0x80 || byte > 0x9F) {
        *codePoint = byte;
        return true;
    }
    const char32_t character = Windows1252HighCharacters[byte - 0x80];
    if (character == 0)
        return false;
    *codePoint = character;
    return true;
}

// The Windows-1252 byte of a Unicode character: false when it has none.
constexpr bool UnicodeToWindows1252(char32_t codePoint, uint8_t* byte)
{
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        *byte = static_cast<uint8_t>(codePoint);
        return true;
    }
    // The table's zeros never match: 0 was taken above, as a byte below 0x80.
    for (int i = 0; i < 32; ++i)
        if (Windows1252HighCharacters[i] == codePoint) {
            *byte = static_cast<uint8_t>(0x80 + i);
            return true;
        }
    return false;
}
