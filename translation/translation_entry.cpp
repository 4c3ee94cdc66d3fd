#include "translation/translation_entry.h"


std::string FormatOffset(int32_t offset)
{
    std::string text;
    AppendOffset(offset, text);
    return text;
}

void AppendOffset(int32_t offset, std::string& out)
{
    static const char Digits[] = "0123456789ABCDEF";
    const uint32_t value = static_cast<uint32_t>(offset);
    int digits = 7;
    while (digits < 8 && (value >> (4 * digits)) != 0)
        ++digits;
    for (int digit = digits - 1; digit >= 0; --digit)
        out += Digits[(value >> (4 * digit)) & 0xF];
}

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

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool ParseOffset(std::string_view text, int32_t* offset)
{
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.remove_prefix(2);
    if (text.empty() || text.size() > 8)
        return false;
    uint32_t value = 0;
    for (char c : text) {
        const int digit = HexDigitValue(c);
        if (digit < 0)
            return false;
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    if (value > 0x7FFFFFFF)
        return false;
    *offset = static_cast<int32_t>(value);
    return true;
}

std::string FormatReference(int32_t offset)
{
    std::string text(ScriptReferenceFile);
    text += ":0x";
    AppendOffset(offset, text);
    return text;
}

bool ParseLinePlace(std::string_view text, int32_t* offset)
{
    if (text.size() > ScriptReferenceFile.size() && text.substr(0, ScriptReferenceFile.size()) == ScriptReferenceFile
        && text[ScriptReferenceFile.size()] == ':')
        text.remove_prefix(ScriptReferenceFile.size() + 1);
    return ParseOffset(text, offset);
}

bool HasHardLimit(const TranslationEntry& entry)
{
    return !entry.canGrow && entry.maxLength >= 0;
}

bool EntryGatherer::Add(const TranslationEntry& entry, const std::vector<int32_t>& offsets, int32_t fileLine,
                        const std::string* madeFrom, const std::string& name)
{
    const size_t copy = entry.reference.size() + entry.translation.size() + sizeof(TranslationEntry);
    if (offsets.size() > 1 && (offsets.size() - 1) * copy > MostCopiedBytes - copiedBytes_) {
        file_.problems.push_back({fileLine, name + "its " + std::to_string(offsets.size()) +
                                                " lines would copy its texts past " +
                                                std::to_string(MostCopiedBytes >> 20) + " MiB"});
        return false;
    }
    if (!offsets.empty())
        copiedBytes_ += (offsets.size() - 1) * copy;
    bool whole = true;
    for (const int32_t at : offsets) {
        const auto [known, added] = lineOfOffset_.emplace(at, fileLine);
        if (!added) {
            file_.problems.push_back({fileLine, name + "offset " + FormatOffset(at) + " was already given on line " +
                                                    std::to_string(known->second)});
            whole = false;
            continue;
        }
        if (madeFrom != nullptr)
            file_.madeFrom[at] = *madeFrom;
        file_.entries.push_back(entry);
        file_.entries.back().offset = at;
    }
    return whole;
}
