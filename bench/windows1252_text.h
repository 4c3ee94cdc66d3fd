// The demo script's texts, which are Windows-1252, as the UTF-8 the
// translation files hold.
#pragma once

#include "translation/utf8.h"

#include <string>

inline std::string Windows1252ToUtf8(const std::string& windows1252)
{
    std::string utf8;
    for (unsigned char c : windows1252) {
        char32_t codePoint = ' ';
        Windows1252ToUnicode(c, &codePoint);
        AppendUtf8(codePoint, utf8);
    }
    return utf8;
}
