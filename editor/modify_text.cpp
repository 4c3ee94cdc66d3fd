/*
 * Turns a found script string into the text of the modify box, with EditedLength bounding how many
 * units are read so that no read leaves the image.
 */
#include "editor/modify_text.h"

#include "rom/char_table.h"

int32_t EditedLength(const ScriptStringExtent& string)
{
    if (string.length <= 0 || string.offset < 0 || string.offset > RomImageSize)
        return 0;
    int32_t length = string.length < MaxEditedLength ? string.length : MaxEditedLength;
    // Units take two bytes, so a string starting 6 bytes before the image's end gets at most 3.
    const int32_t unitsToImageEnd = (RomImageSize - string.offset) / 2;
    return length < unitsToImageEnd ? length : unitsToImageEnd;
}

std::string BuildModifyText(const RomImage& image, const ScriptStringExtent& string)
{
    const int32_t shown = EditedLength(string);
    std::string text;
    text.reserve(shown + 1);
    for (int32_t i = 0; i < shown; ++i)
        text += static_cast<char>(RomCodeToText(image.bytes[string.offset + 2 * i]));
    if (string.length <= MaxEditedLength)
        text += EndMarker;
    return text;
}
