/*
 * Compares script lines between two images, counts the changed ones per page group and in total,
 * and words the result. Both SummarizeChanges overloads share one counting loop; the first only
 * supplies LineChanged as the judge.
 */
#include "view/script_changes.h"

#include "view/view_state.h"

#include <cstdio>
#include <cstring>

bool LineChanged(const RomImage& reference, const RomImage& working, const ScriptLine& line)
{
    if (line.length <= 0)
        return false;
    // Length counts two-byte units, hence the doubling.
    return std::memcmp(reference.bytes + line.offset, working.bytes + line.offset,
                       2 * static_cast<size_t>(line.length)) != 0;
}

ChangeSummary SummarizeChanges(const RomImage& reference, const RomImage& working,
                               const std::vector<ScriptLine>& lines, int32_t pagesPerGroup)
{
    return SummarizeChanges(lines, pagesPerGroup,
                            [&](const ScriptLine& line) { return LineChanged(reference, working, line); });
}

ChangeSummary SummarizeChanges(const std::vector<ScriptLine>& lines, int32_t pagesPerGroup,
                               const std::function<bool(const ScriptLine&)>& changed)
{
    ChangeSummary summary = {{0, LastPageIndex, 0, 0}, {}};
    if (pagesPerGroup < 1)
        pagesPerGroup = 1;
    for (const ScriptLine& line : lines) {
        if (line.length <= 0)
            continue;
        // Rounds down to the group's first page: page 37 in groups of 10 gives 30, so the group
        // covers 30 to 39.
        const int32_t firstPage = line.page / pagesPerGroup * pagesPerGroup;
        // Only the last group is looked at, so `lines` must come in page order for each group to
        // appear once.
        if (summary.groups.empty() || summary.groups.back().firstPage != firstPage)
            summary.groups.push_back({firstPage, firstPage + pagesPerGroup - 1, 0, 0});
        const int32_t isChanged = changed(line) ? 1 : 0;
        summary.groups.back().lines += 1;
        summary.groups.back().changed += isChanged;
        summary.total.lines += 1;
        summary.total.changed += isChanged;
    }
    return summary;
}

std::string PercentText(int32_t part, int32_t whole)
{
    char text[16];
    std::snprintf(text, sizeof text, "%.1f%%", whole > 0 ? 100.0 * part / whole : 0.0);
    return text;
}

int32_t ChangedShare(const ChangeCount& count, int32_t full)
{
    // Adding half the line count rounds to nearest: 2 of 3 lines with full 100 gives 201 / 3 = 67.
    const int32_t share = count.lines > 0 ? (count.changed * full + count.lines / 2) / count.lines : 0;
    // With 1 of 1000 lines and full 100 the share rounds to 0 and is raised to 1.
    return share == 0 && count.changed > 0 ? 1 : share;
}

std::string TotalsText(const ChangeCount& total)
{
    return std::to_string(total.lines) + " lines to translate, " + std::to_string(total.changed) + " changed, " +
           std::to_string(total.lines - total.changed) + " unchanged, " + PercentText(total.changed, total.lines) +
           " changed";
}
