#include "translation/text_table.h"

#include "rom/windows1252.h"
#include "translation/unicode_forms.h"
#include "translation/utf8.h"

#include <algorithm>

const TextTable& TextTable::Game()
{
    static const TextTable game = [] {
        TextTable table;
        for (int code = 0; code < CharTableSize; ++code) {
            char32_t codePoint = 0;
            std::string text;
            // Every table character is a defined Windows-1252 byte.
            if (Windows1252ToUnicode(CharTable[code], &codePoint))
                AppendUtf8(codePoint, text);
            table.Add(static_cast<uint16_t>(code), std::move(text));
        }
        return table;
    }();
    return game;
}

bool TextTable::Add(uint16_t code, std::string given)
{
    // In NFC, as the texts encoded through it are: an entry saved decomposed
    // still matches.
    std::string text = ToNfc(given);
    if (code >= CharTableSize || text.empty() || !textOfCode_[code].empty())
        return false;
    textOfCode_[code] = text;
    if (EntryOf(text) != nullptr)
        return true;
    std::vector<Entry>& entries = byFirstByte_[static_cast<uint8_t>(text[0])];
    if (text == " ")
        spaceCode_ = code;
    // Longest first, and among texts of one length the order they came in.
    const auto at = std::find_if(entries.begin(), entries.end(),
                                 [&](const Entry& entry) { return entry.text.size() < text.size(); });
    entries.insert(at, {std::move(text), code});
    return true;
}

const TextTable::Entry* TextTable::EntryOf(std::string_view text) const
{
    if (text.empty())
        return nullptr;
    for (const Entry& entry : byFirstByte_[static_cast<uint8_t>(text[0])])
        if (entry.text == text)
            return &entry;
    return nullptr;
}
