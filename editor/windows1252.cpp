/*
 * Converts between Windows-1252 bytes and UTF-8 one character at a time, and cuts UTF-8 by
 * characters instead of bytes. ByteOf undoes the treatment of unassigned bytes in
 * Windows1252ToUtf8, so every byte survives the trip there and back.
 */
#include "editor/windows1252.h"

#include "rom/windows1252.h"
#include "translation/utf8.h"

#include <cstdint>

std::string Windows1252ToUtf8(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (char byte : bytes) {
        // The byte's own number is the fallback for an unassigned byte: 0x81 becomes U+0081.
        char32_t character = static_cast<uint8_t>(byte);
        Windows1252ToUnicode(static_cast<uint8_t>(byte), &character);
        AppendUtf8(character, text);
    }
    return text;
}

// The byte of `character`: its Windows-1252 byte, or the byte of the same
// number for the control character of an unassigned byte; false for none.
static bool ByteOf(char32_t character, char* byte)
{
    uint8_t value = 0;
    char32_t unused = 0;
    if (UnicodeToWindows1252(character, &value)) {
        *byte = static_cast<char>(value);
        return true;
    }
    // Only control characters whose byte is unassigned pass: U+0081 gives 0x81, but U+0080 gives
    // none, since byte 0x80 is the euro sign.
    if (character >= 0x80 && character <= 0x9F && !Windows1252ToUnicode(static_cast<uint8_t>(character), &unused)) {
        *byte = static_cast<char>(character);
        return true;
    }
    return false;
}

std::string Utf8ToWindows1252(std::string_view text, char missing)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        char32_t character = 0;
        const int length = DecodeUtf8At(text, at, &character);
        char byte = missing;
        if (length == 0 || !ByteOf(character, &byte))
            byte = missing;
        bytes += byte;
        // A length of 0 means no valid UTF-8 here; stepping one byte keeps the loop moving and
        // gives one `missing` per bad byte.
        at += length > 0 ? static_cast<size_t>(length) : 1;
    }
    return bytes;
}

std::string FirstCharacters(std::string_view text, size_t count)
{
    size_t at = 0;
    for (size_t taken = 0; at < text.size() && taken < count; ++taken) {
        char32_t character = 0;
        const int length = DecodeUtf8At(text, at, &character);
        // A malformed byte counts as one character, as in Utf8ToWindows1252, so both count alike.
        at += length > 0 ? static_cast<size_t>(length) : 1;
    }
    return std::string(text.substr(0, at));
}
