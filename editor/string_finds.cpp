/*
 * Looks for a run of positions that each accept several units, either in a list of units or across
 * a whole image. FindEveryStringOf alternates FindChoices with the script scan's string boundaries
 * and resumes where the last string ended, so further matches inside that string add no second
 * entry.
 */
#include "editor/string_finds.h"

#include "rom/script_scan.h"

#include <algorithm>
#include <cstddef>

// Whether `choices` matches `units` from `at` on (at most units.size()):
// each unit one of its position's choices.
static bool UnitsMatchAt(const std::vector<uint16_t>& units, size_t at,
                         const UnitChoices& choices)
{
    if (units.size() - at < choices.size())
        return false;
    for (size_t i = 0; i < choices.size(); ++i)
        if (std::find(choices[i].begin(), choices[i].end(), units[at + i]) == choices[i].end())
            return false;
    return true;
}

bool UnitsHold(const std::vector<uint16_t>& units, const UnitChoices& choices)
{
    // Without this, zero positions would match at once, even in an empty list.
    if (choices.empty())
        return false;
    for (size_t at = 0; at + choices.size() <= units.size(); ++at)
        if (UnitsMatchAt(units, at, choices))
            return true;
    return false;
}

std::vector<ScriptStringExtent> FindEveryStringOf(const RomImage& image,
                                                  const UnitChoices& choices)
{
    std::vector<ScriptStringExtent> found;
    for (int32_t start = 0;;) {
        const int32_t match = FindChoices(image, start, choices);
        if (match == NoMatch)
            return found;
        const int32_t begin = FindStringStart(image, match);
        // Offsets count bytes and lengths count units: a three-position match at 104 looks for the
        // end from 110, and bounds of 100 and 120 give length 10.
        const int32_t end = FindStringEnd(image, match + 2 * static_cast<int32_t>(choices.size()));
        found.push_back({begin, (end - begin) / 2});
        start = end;
    }
}
