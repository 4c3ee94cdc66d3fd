#include "translation/table_file.h"

#include "rom/char_table.h"
#include "translation/utf8.h"

#include <cstdio>

std::string WriteTableFile()
{
    std::string out;
    out.reserve(CharTableSize * 8);
    for (int code = 0; code < CharTableSize; ++code) {
        char key[8];
        std::snprintf(key, sizeof key, "%02X00=", static_cast<unsigned>(code));
        out += key;
        char32_t codePoint;
        // Every table character is a defined Windows-1252 byte.
        if (Windows1252ToUnicode(RomCodeToText(static_cast<uint8_t>(code)), &codePoint))
            AppendUtf8(codePoint, out);
        out += '\n';
    }
    return out;
}
