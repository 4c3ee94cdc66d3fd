#include "editor/string_replace.h"

#include "editor/modify_text.h"
#include "rom/char_table.h"
#include "rom/windows1252.h"
#include "translation/utf8.h"

#include <cstdio>
#include <cstring>

// The units Replace String writes: unit i holds the code of the modify text's
// character i, or 0 past its end. Rebuilt by every ReplaceStringText.
static uint8_t ReplacementBuffer[2 * MaxEditedLength];

void ReplaceStringText(RomImage& image, const ScriptStringExtent& string, const char* text)
{
    const int32_t count = EditedLength(string);
    std::memset(ReplacementBuffer, 0, sizeof ReplacementBuffer);
    for (int32_t i = 0; i < count && text[i] != '\0'; ++i)
        ReplacementBuffer[2 * i] = TextToRomCode(static_cast<uint8_t>(text[i]));
    for (int32_t i = 0; i < count; ++i)
        image.bytes[string.offset + 2 * i] = ReplacementBuffer[2 * i];
}

// "'ł' (U+0142)"; a control character by its code alone.
static std::string Named(char32_t character)
{
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
    if (IsControlCharacter(character))
        return code;
    std::string shown = "'";
    AppendUtf8(character, shown);
    return shown + "' (" + code + ")";
}

// Whether the game's table pairs `character` with a code.
static bool HasCode(char32_t character)
{
    uint8_t byte = 0;
    return UnicodeToWindows1252(character, &byte) && RomCodeToText(TextToRomCode(byte)) == byte;
}

std::string CharactersWithoutCode(std::string_view text)
{
    std::string found;
    int32_t place = 0;
    for (size_t at = 0; at < text.size(); ++place) {
        char32_t character = 0xFFFD;
        const int length = DecodeUtf8At(text, at, &character);
        at += length > 0 ? static_cast<size_t>(length) : 1;
        if (character == static_cast<uint8_t>(EndMarker) || HasCode(character))
            continue;
        if (!found.empty())
            found += "\n";
        found += "Character " + std::to_string(place + 1) + ": " + Named(character) + " has no code in the game's table.";
    }
    return found;
}
