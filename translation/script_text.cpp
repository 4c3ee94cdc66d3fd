#include "translation/script_text.h"

#include "rom/char_table.h"
#include "translation/translation_entry.h"
#include "translation/unicode_forms.h"
#include "translation/utf8.h"

#include <array>
#include <cstdio>

namespace {

constexpr int NoCode = -1;

// The ROM code of each Windows-1252 byte, or NoCode. Built from the table
// for each call, so it always follows the table.
std::array<int, 256> CodesOfBytes()
{
    std::array<int, 256> codes;
    codes.fill(NoCode);
    for (int code = 0; code < CharTableSize; ++code)
        codes[CharTable[code]] = code;
    return codes;
}

// The value of the <XXXX> token at byte `at` of `text`, or -1.
int32_t TokenAt(std::string_view text, size_t at)
{
    if (text.size() - at < 6 || text[at] != '<' || text[at + 5] != '>')
        return -1;
    int32_t value = 0;
    for (size_t i = at + 1; i < at + 5; ++i) {
        const int digit = HexDigitValue(text[i]);
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

std::string DescribeChar(char32_t codePoint)
{
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(codePoint));
    std::string shown;
    if (codePoint >= 0x20 && codePoint != 0x7F)
        AppendUtf8(codePoint, shown);
    return shown.empty() ? std::string(hex) : "'" + shown + "' (" + hex + ")";
}

// A mark that NFC left on its own, shown by its code alone: printed by
// itself it would sit on the quote before it.
std::string DescribeCombiningMark(char32_t codePoint)
{
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(codePoint));
    return std::string(hex) + ", a combining mark, composes with nothing before it and has no table entry"
                              " (save the file as Unicode NFC, composed characters)";
}

} // namespace

std::string UnitsToText(const uint16_t* units, size_t count)
{
    std::array<std::string, CharTableSize> textOfCode;
    for (int code = 0; code < CharTableSize; ++code) {
        char32_t codePoint;
        if (Windows1252ToUnicode(CharTable[code], &codePoint))
            AppendUtf8(codePoint, textOfCode[code]);
    }
    std::string text;
    text.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const uint16_t unit = units[i];
        if (unit < CharTableSize && !textOfCode[unit].empty()) {
            text += textOfCode[unit];
        } else {
            char token[8];
            std::snprintf(token, sizeof token, "<%04X>", static_cast<unsigned>(unit));
            text += token;
        }
    }
    return text;
}

std::string UnitsToText(const std::vector<uint16_t>& units)
{
    return UnitsToText(units.data(), units.size());
}

bool TextToUnits(std::string_view given, std::vector<uint16_t>* units, std::vector<TextProblem>* problems)
{
    // Editors may save é as e and a combining accent; the table knows é.
    const std::string composed = ToNfc(given);
    const std::string_view text = composed;
    const std::array<int, 256> codes = CodesOfBytes();
    units->clear();
    problems->clear();
    int32_t column = 1;
    for (size_t at = 0; at < text.size(); ++column) {
        const int32_t token = TokenAt(text, at);
        if (token >= 0) {
            units->push_back(static_cast<uint16_t>(token));
            at += 6;
            continue;
        }
        char32_t codePoint;
        const char* reason = "";
        const int length = DecodeUtf8At(text, at, &codePoint, &reason);
        if (length == 0) {
            problems->push_back({column, std::string("invalid UTF-8: ") + reason});
            ++at;
            continue;
        }
        at += static_cast<size_t>(length);
        uint8_t byte;
        if (codePoint == '<') {
            problems->push_back({column, "'<' starts no unit token <XXXX> (4 hex digits)"});
        } else if (!UnicodeToWindows1252(codePoint, &byte) || codes[byte] == NoCode) {
            problems->push_back({column, IsCombiningMark(codePoint)
                                             ? DescribeCombiningMark(codePoint)
                                             : DescribeChar(codePoint) + " has no table entry"});
        } else {
            units->push_back(static_cast<uint16_t>(codes[byte]));
        }
    }
    return problems->empty();
}
