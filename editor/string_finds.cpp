#include "editor/string_finds.h"

#include "editor/unit_scan.h"
#include "rom/script_scan.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>

// Whether `choices` matches `units` from `at` on (at most units.size()):
// each unit one of its position's choices.
static bool UnitsMatchAt(const std::vector<uint16_t>& units, size_t at,
                         const std::vector<std::vector<uint16_t>>& choices)
{
    if (units.size() - at < choices.size())
        return false;
    for (size_t i = 0; i < choices.size(); ++i)
        if (std::find(choices[i].begin(), choices[i].end(), units[at + i]) == choices[i].end())
            return false;
    return true;
}

bool UnitsHold(const std::vector<uint16_t>& units, const std::vector<std::vector<uint16_t>>& choices)
{
    if (choices.empty())
        return false;
    for (size_t at = 0; at + choices.size() <= units.size(); ++at)
        if (UnitsMatchAt(units, at, choices))
            return true;
    return false;
}

// Whether the units of `choices` after the first match the image from `p` on.
static bool RestMatches(const uint8_t* bytes, int32_t p, const std::vector<std::vector<uint16_t>>& choices)
{
    for (size_t i = 1; i < choices.size(); ++i) {
        const int32_t at = p + 2 * static_cast<int32_t>(i);
        const uint16_t unit = static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
        if (std::find(choices[i].begin(), choices[i].end(), unit) == choices[i].end())
            return false;
    }
    return true;
}

// The lowest even offset at or after `start` where `choices` matches the
// image's units; NoMatch otherwise. Blocks holding none of the first
// position's units are ruled out at once, as the dialog's search does.
static int32_t FindChoices(const RomImage& image, int32_t start, const std::vector<std::vector<uint16_t>>& choices)
{
    const int32_t n = static_cast<int32_t>(choices.size());
    const std::vector<uint16_t>& first = choices.front();
    std::vector<uint16_t> firstAsRead; // each as the machine reads its two bytes
    for (uint16_t unit : first) {
        const uint8_t pair[2] = {static_cast<uint8_t>(unit & 0xFF), static_cast<uint8_t>(unit >> 8)};
        uint16_t raw;
        std::memcpy(&raw, pair, sizeof raw);
        firstAsRead.push_back(raw);
    }
    const uint8_t* bytes = image.bytes;
    const int32_t lastCandidate = RomImageSize - 2 * n;
    const int32_t lastBlock = RomImageSize - UnitScanBlockBytes;
    int32_t p = start;
    while (p <= lastCandidate) {
        int32_t next = INT32_MAX;
        for (uint16_t raw : firstAsRead)
            next = std::min(next, SkipBlocksWithoutUnit(bytes, p, lastBlock, raw));
        p = next;
        const int32_t blockEnd = std::min(p + UnitScanBlockBytes, lastCandidate + 2);
        for (; p < blockEnd; p += 2) {
            const uint16_t unit = static_cast<uint16_t>(bytes[p] | bytes[p + 1] << 8);
            if (std::find(first.begin(), first.end(), unit) != first.end() && RestMatches(bytes, p, choices))
                return p;
        }
    }
    return NoMatch;
}

std::vector<ScriptStringExtent> FindEveryStringOf(const RomImage& image,
                                                  const std::vector<std::vector<uint16_t>>& choices)
{
    std::vector<ScriptStringExtent> found;
    if (choices.empty() || choices.size() > static_cast<size_t>(RomImageSize / 2))
        return found;
    for (const std::vector<uint16_t>& choice : choices)
        if (choice.empty())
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
