#include "editor/string_finds.h"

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
