#include "editor/string_replace.h"

#include "editor/modify_text.h"
#include "rom/char_table.h"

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
