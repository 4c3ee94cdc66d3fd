#include "translation/translation_entry.h"

#include <cstdio>

std::string FormatOffset(int32_t offset)
{
    char text[16];
    std::snprintf(text, sizeof text, "%07X", static_cast<unsigned>(offset));
    return text;
}

bool ParseOffset(std::string_view text, int32_t* offset)
{
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.remove_prefix(2);
    if (text.empty() || text.size() > 8)
        return false;
    uint32_t value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            return false;
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    if (value > 0x7FFFFFFF)
        return false;
    *offset = static_cast<int32_t>(value);
    return true;
}
