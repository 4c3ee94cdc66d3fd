#include "editor/windows1252.h"

#include <cstdint>

// The characters of the bytes 0x80 to 0x9F; every other byte is the code
// point of the same number (Latin-1).
static const char16_t HighControlRange[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

static char16_t CharacterOf(uint8_t byte)
{
    return byte >= 0x80 && byte < 0xA0 ? HighControlRange[byte - 0x80] : static_cast<char16_t>(byte);
}

static char ByteOf(char16_t character)
{
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF))
        return static_cast<char>(character);
    for (int i = 0; i < 32; ++i)
        if (HighControlRange[i] == character)
            return static_cast<char>(0x80 + i);
    return '?';
}

std::u16string Windows1252ToUtf16(const std::string& text)
{
    std::u16string wide;
    wide.reserve(text.size());
    for (char byte : text)
        wide += CharacterOf(static_cast<uint8_t>(byte));
    return wide;
}

std::string Utf16ToWindows1252(const std::u16string& text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (char16_t character : text)
        bytes += ByteOf(character);
    return bytes;
}
