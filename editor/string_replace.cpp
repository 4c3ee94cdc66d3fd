#include "editor/string_replace.h"

#include "rom/char_table.h"

#include <cstring>

uint8_t ReplacementBuffer[2 * MaxEditedLength];

int32_t EditedLength(const ScriptStringExtent& string)
{
    if (string.length <= 0)
        return 0;
    return string.length < MaxEditedLength ? string.length : MaxEditedLength;
}

void ReplaceStringText(RomImage& image, const ScriptStringExtent& string, const char* text)
{
    int32_t count = EditedLength(string);
    // Never past the image, whatever extent is passed.
    if (string.offset < 0 || string.offset > RomImageSize)
        count = 0;
    else if (count > (RomImageSize - string.offset) / 2)
        count = (RomImageSize - string.offset) / 2;

    std::memset(ReplacementBuffer, 0, sizeof ReplacementBuffer);
    for (int32_t i = 0; i < count && text[i] != '\0'; ++i)
        ReplacementBuffer[2 * i] = TextToRomCode(static_cast<uint8_t>(text[i]));
    for (int32_t i = 0; i < count; ++i)
        image.bytes[string.offset + 2 * i] = ReplacementBuffer[2 * i];
}

void AppendText(char* text, size_t capacity, const char* addition)
{
    size_t used = std::strlen(text);
    while (*addition != '\0' && used + 1 < capacity)
        text[used++] = *addition++;
    text[used] = '\0';
}
