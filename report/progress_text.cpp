/*
 * Turns change counts into the figures and bar heights that readers see, with an empty whole
 * counting as nothing changed.
 */
#include "report/progress_text.h"

#include <cstdio>

std::string PercentText(int32_t part, int32_t whole)
{
    char text[16];
    std::snprintf(text, sizeof text, "%.1f%%", whole > 0 ? 100.0 * part / whole : 0.0);
    return text;
}

int32_t ChangedShare(const ChangeCount& count, int32_t full)
{
    // Adding half the lines rounds to nearest: with full 100, 2 of 3 gives (200 + 1) / 3 = 67.
    const int32_t share = count.lines > 0 ? (count.changed * full + count.lines / 2) / count.lines : 0;
    return share == 0 && count.changed > 0 ? 1 : share;
}

std::string TotalsText(const ChangeCount& total)
{
    return std::to_string(total.lines) + " lines to translate, " + std::to_string(total.changed) + " changed, " +
           std::to_string(total.lines - total.changed) + " unchanged, " + PercentText(total.changed, total.lines) +
           " changed";
}
