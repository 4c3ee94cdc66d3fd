#include "editor/string_finds.h"

#include "rom/script_scan.h"

#include <algorithm>

std::vector<ScriptStringExtent> FindEveryString(const RomImage& image, const SearchPattern& pattern)
{
    std::vector<ScriptStringExtent> found;
    int32_t start = 0;
    for (;;) {
        const int32_t match = FindPattern(image, start, pattern);
        if (match == NoMatch)
            return found;
        const ScriptStringExtent string = LocateEnclosingString(image, match);
        found.push_back(string);
        start = string.offset + 2 * string.length;
    }
}

bool UnitsMatchAt(const uint16_t* units, size_t count, size_t at, const std::vector<std::vector<uint16_t>>& choices)
{
    if (choices.empty() || at > count || count - at < choices.size())
        return false;
    for (size_t i = 0; i < choices.size(); ++i)
        if (std::find(choices[i].begin(), choices[i].end(), units[at + i]) == choices[i].end())
            return false;
    return true;
}

// The lowest even offset at or after `start` where `choices` matches the
// image's units; NoMatch otherwise.
static int32_t FindChoices(const RomImage& image, int32_t start, const std::vector<std::vector<uint16_t>>& choices)
{
    const int32_t n = static_cast<int32_t>(choices.size());
    const std::vector<uint16_t>& first = choices.front();
    for (int32_t p = start; p <= RomImageSize - 2 * n; p += 2) {
        const uint16_t unit = static_cast<uint16_t>(image.bytes[p] | image.bytes[p + 1] << 8);
        if (std::find(first.begin(), first.end(), unit) == first.end())
            continue;
        int32_t i = 1;
        for (; i < n; ++i) {
            const int32_t at = p + 2 * i;
            const uint16_t next = static_cast<uint16_t>(image.bytes[at] | image.bytes[at + 1] << 8);
            const std::vector<uint16_t>& choice = choices[static_cast<size_t>(i)];
            if (std::find(choice.begin(), choice.end(), next) == choice.end())
                break;
        }
        if (i == n)
            return p;
    }
    return NoMatch;
}

std::vector<ScriptStringExtent> FindEveryStringOf(const RomImage& image,
                                                  const std::vector<std::vector<uint16_t>>& choices)
{
    std::vector<ScriptStringExtent> found;
    if (choices.empty() || choices.size() > static_cast<size_t>(RomImageSize / 2))
        return found;
    for (int32_t start = 0;;) {
        const int32_t match = FindChoices(image, start, choices);
        if (match == NoMatch)
            return found;
        const int32_t begin = FindStringStart(image, match);
        const int32_t end = FindStringEnd(image, match + 2 * static_cast<int32_t>(choices.size()));
        found.push_back({begin, (end - begin) / 2});
        start = end;
    }
}
