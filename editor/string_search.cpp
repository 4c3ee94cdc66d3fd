#include "editor/string_search.h"

#include "editor/unit_scan.h"
#include "rom/char_table.h"
#include "rom/script_scan.h"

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

int32_t FindPattern(const RomImage& image, int32_t start, const SearchPattern& pattern)
{
    const int32_t n = pattern.length;
    if (n <= 0 || n > SearchPatternCapacity)
        return NoMatch;
    // Candidates are unit offsets; a candidate whose units would pass the end
    // of the image cannot match, as the image holds nothing there.
    int32_t p = start < 0 ? 0 : start + (start & 1);
    const int32_t lastCandidate = RomImageSize - 2 * n;
    uint16_t first;
    std::memcpy(&first, pattern.bytes, sizeof first);
    const uint8_t* bytes = image.bytes;
    // Blocks that lie wholly inside the image are ruled out at once.
    const int32_t lastBlock = RomImageSize - UnitScanBlockBytes;
    while (p <= lastCandidate) {
        p = SkipBlocksWithoutUnit(bytes, p, lastBlock, first);
        const int32_t blockEnd =
            p + UnitScanBlockBytes < lastCandidate + 2 ? p + UnitScanBlockBytes : lastCandidate + 2;
        for (; p < blockEnd; p += 2)
            if (bytes[p] == pattern.bytes[0] && bytes[p + 1] == 0 &&
                std::memcmp(bytes + p + 2, pattern.bytes + 2, 2 * (n - 1)) == 0)
                return p;
    }
    return NoMatch;
}

ScriptStringExtent LocateEnclosingString(const RomImage& image, int32_t matchOffset)
{
    ScriptStringExtent string;
    string.offset = FindStringStart(image, matchOffset);
    string.length = (FindStringEnd(image, string.offset) - string.offset) / 2;
    return string;
}
