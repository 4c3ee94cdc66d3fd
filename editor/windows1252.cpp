#include "editor/windows1252.h"

#include "rom/windows1252.h"

#include <cstdint>

// A byte without a character is the control character of its number, as
// Windows converts it, so that every byte comes back.
static char16_t CharacterOf(uint8_t byte)
{
    char32_t character = byte;
    Windows1252ToUnicode(byte, &character);
    return static_cast<char16_t>(character); // every Windows-1252 character is below U+10000
}

static char ByteOf(char16_t character)
{
    uint8_t byte = 0;
    if (UnicodeToWindows1252(character, &byte))
        return static_cast<char>(byte);
    char32_t unused = 0;
    if (character >= 0x80 && character <= 0x9F && !Windows1252ToUnicode(static_cast<uint8_t>(character), &unused))
        return static_cast<char>(character); // the control character of a byte without a character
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
