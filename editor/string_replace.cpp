#include "editor/string_replace.h"

#include "rom/char_table.h"

#include <cstring>

uint8_t ReplacementBuffer[2 * MaxEditedLength];

void ReplaceStringText(RomImage& image, const ScriptStringExtent& string, const char* text)
{
    const int32_t count = EditedLength(string);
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
