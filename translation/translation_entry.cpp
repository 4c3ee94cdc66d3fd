/*
 * Holds the helpers that translation file readers and writers share: numbers and line references
 * as text, and the gathering of entries into a TranslationFile. EntryGatherer keeps its map of
 * offsets and its count of copied bytes from one Add to the next, so one gatherer has to serve a
 * whole file.
 */
#include "translation/translation_entry.h"

void AppendCount(int32_t value, std::string& out)
{
    char digits[12];
    int count = 0;
    // Negated as unsigned, since the lowest int32_t has no positive counterpart: it gives
    // 2147483648.
    uint32_t rest = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    // Digits come out last first (205 as 5, 0, 2) and are written backwards; do-while makes 0 give
    // "0".
    do {
        digits[count++] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (value < 0)
        out += '-';
    while (count > 0)
        out += digits[--count];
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
    // The strict size test keeps the look at the ':' in range. "script:0x0094460" leaves
    // "0x0094460" for ParseOffset.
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
    // The first line's copy is free: three lines at 1000 bytes charge 2000. The subtraction cannot
    // wrap, as copiedBytes_ never passes the limit.
    if (offsets.size() > 1 && (offsets.size() - 1) * copy > MostCopiedBytes - copiedBytes_) {
        file_.problems.push_back({fileLine, name + "its " + std::to_string(offsets.size()) +
                                                " lines would copy its texts past " +
                                                std::to_string(MostCopiedBytes >> 20) + " MiB"});
        return false;
    }
    // With no offsets, size() - 1 would wrap; such an entry adds nothing and returns true.
    if (!offsets.empty())
        copiedBytes_ += (offsets.size() - 1) * copy;
    bool whole = true;
    for (const int32_t at : offsets) {
        // emplace leaves a known offset as it was, so the first entry keeps its line and its
        // record, and the remaining offsets are still taken.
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
