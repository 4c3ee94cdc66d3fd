/*
 * Compares script lines between two ROM images: SummarizeChanges asks LineChanged about each line
 * with characters and adds the answer to the current page group and to the total in the same pass.
 */
#include "script/line_changes.h"

#include "rom/script_pages.h"
#include "translation/script_text.h"

#include <cstring>

bool LineChanged(const RomImage& reference, const RomImage& working, const ScriptLine& line,
                 const TextTable& workingTable)
{
    if (line.length <= 0)
        return false;
    if (line.Moved())
        return UnitsToText(LineUnits(reference, line)) != UnitsToText(workingTable, WorkingLineUnits(working, line));
    // With the game's table on both sides the raw units decide, two bytes each, and no text is
    // built.
    if (workingTable.IsGame())
        return std::memcmp(reference.bytes + line.offset, working.bytes + line.offset,
                           2 * static_cast<size_t>(line.length)) != 0;
    return UnitsToText(LineUnits(reference, line)) != UnitsToText(workingTable, LineUnits(working, line));
}

ChangeSummary SummarizeChanges(const RomImage& reference, const RomImage& working,
                               const std::vector<ScriptLine>& lines, const TextTable& workingTable,
                               int32_t pagesPerGroup)
{
    ChangeSummary summary = {{0, LastPageIndex, 0, 0}, {}};
    if (pagesPerGroup < 1)
        pagesPerGroup = 1;
    for (const ScriptLine& line : lines) {
        if (line.length <= 0)
            continue;
        const int32_t firstPage = line.page / pagesPerGroup * pagesPerGroup;
        // Just the last group is compared, so lines must come in page order: going back to an
        // earlier group would open a second entry for it. With 10 pages per group, page 27 gives
        // 27 / 10 * 10 = 20, the group 20 to 29.
        if (summary.groups.empty() || summary.groups.back().firstPage != firstPage)
            summary.groups.push_back({firstPage, firstPage + pagesPerGroup - 1, 0, 0});
        const int32_t isChanged = LineChanged(reference, working, line, workingTable) ? 1 : 0;
        summary.groups.back().lines += 1;
        summary.groups.back().changed += isChanged;
        summary.total.lines += 1;
        summary.total.changed += isChanged;
    }
    return summary;
}
