#include "translation/translation_entry.h"

void AppendCount(int32_t value, std::string& out)
{
    char digits[12];
    int count = 0;
    uint32_t rest = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    do {
        digits[count++] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (value < 0)
        out += '-';
    while (count > 0)
        out += digits[--count];
}
