#include "editor/string_search.h"

#include "editor/unit_scan.h"
#include "rom/byte_order.h"
#include "rom/char_table.h"
#include "rom/script_scan.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>

SearchPattern BuildSearchPattern(const char* text)
{
    SearchPattern pattern = {};
    int32_t n = 0;
    for (; n < SearchPatternCapacity && text[n] != '\0'; ++n) {
        pattern.bytes[2 * n] = TextToRomCode(static_cast<uint8_t>(text[n]));
        pattern.bytes[2 * n + 1] = 0;
    }
    pattern.length = n;
    return pattern;
}

// Whether `unit` is one of the `count` units from `units` on.
static bool HoldsUnit(const uint16_t* units, size_t count, uint16_t unit)
{
    for (size_t i = 0; i < count; ++i)
        if (units[i] == unit)
            return true;
    return false;
}

// `unit` as the machine reads its two bytes from an image, low byte first.
static uint16_t AsRead(uint16_t unit)
{
    uint8_t pair[2] = {};
    Store16LE(pair, unit);
    uint16_t raw;
    std::memcpy(&raw, pair, sizeof raw);
    return raw;
}

// The first unit offset from `p` up to `end` that holds one of the `count`
// units from `units` on (as read), or `end`. The first of them is compared
// outside the loop: it is the one unit of the dialog's search, and this loop
// runs over every unit of each block the scan could not rule out.
static int32_t NextCandidate(const uint8_t* bytes, int32_t p, int32_t end, const uint16_t* units, size_t count)
{
    for (; p < end; p += 2) {
        uint16_t raw;
        std::memcpy(&raw, bytes + p, sizeof raw);
        if (raw == units[0] || HoldsUnit(units + 1, count - 1, raw))
            return p;
    }
    return end;
}

// Whether the positions of `choices` after the first match the image from `p` on.
static bool RestMatches(const uint8_t* bytes, int32_t p, const UnitChoices& choices)
{
    for (size_t i = 1; i < choices.size(); ++i) {
        const int32_t at = p + 2 * static_cast<int32_t>(i);
        const uint16_t unit = Load16LE(bytes + at);
        if (!HoldsUnit(choices[i].data(), choices[i].size(), unit))
            return false;
    }
    return true;
}

int32_t FindChoices(const RomImage& image, int32_t start, const UnitChoices& choices)
{
    if (choices.empty() || choices.size() > static_cast<size_t>(RomImageSize / 2))
        return NoMatch;
    for (const std::vector<uint16_t>& choice : choices)
        if (choice.empty())
            return NoMatch;
    // Candidates are unit offsets; a candidate whose units would pass the end
    // of the image cannot match, as the image holds nothing there.
    const int32_t lastCandidate = RomImageSize - 2 * static_cast<int32_t>(choices.size());
    if (start > lastCandidate)
        return NoMatch;
    int32_t p = start < 0 ? 0 : start + (start & 1);
    std::vector<uint16_t> first;
    for (uint16_t unit : choices.front())
        first.push_back(AsRead(unit));
    // For each first unit, the block the scan found it in last: while that
    // block lies at or after p it needs no new scan, as the blocks between
    // were ruled out already.
    std::vector<int32_t> blockHolding(first.size(), -1);
    const uint8_t* bytes = image.bytes;
    // Blocks that lie wholly inside the image are ruled out at once.
    const int32_t lastBlock = RomImageSize - UnitScanBlockBytes;
    while (p <= lastCandidate) {
        int32_t next = INT32_MAX;
        for (size_t i = 0; i < first.size(); ++i) {
            if (blockHolding[i] < p)
                blockHolding[i] = SkipBlocksWithoutUnit(bytes, p, lastBlock, first[i]);
            next = std::min(next, blockHolding[i]);
        }
        const int32_t blockEnd = std::min(next + UnitScanBlockBytes, lastCandidate + 2);
        for (p = NextCandidate(bytes, next, blockEnd, first.data(), first.size()); p < blockEnd;
             p = NextCandidate(bytes, p + 2, blockEnd, first.data(), first.size()))
            if (RestMatches(bytes, p, choices))
                return p;
    }
    return NoMatch;
}

int32_t FindPattern(const RomImage& image, int32_t start, const SearchPattern& pattern)
{
    if (pattern.length <= 0 || pattern.length > SearchPatternCapacity)
        return NoMatch;
    UnitChoices choices;
    for (int32_t i = 0; i < pattern.length; ++i)
        choices.push_back({Load16LE(pattern.bytes + 2 * i)});
    return FindChoices(image, start, choices);
}

ScriptStringExtent LocateEnclosingString(const RomImage& image, int32_t matchOffset)
{
    ScriptStringExtent string;
    string.offset = FindStringStart(image, matchOffset);
    string.length = (FindStringEnd(image, string.offset) - string.offset) / 2;
    return string;
}
