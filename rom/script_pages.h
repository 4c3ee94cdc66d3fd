// How the script falls onto pages: which lines a page shows, where the next
// page begins, and where each line of the script is first shown. Both the
// window's view and the script model page the script this one way.
#pragma once

#include "rom/rom_image.h"

#include <cstdint>

constexpr int32_t LinesPerPage = 30;
// Page k + 1 begins with the last line of page k.
constexpr int32_t NextPageLine = LinesPerPage - 1;

// A line's offset is printed in this many hex digits: on the page, and so in
// every file and message that names a line.
constexpr int32_t OffsetDigitCount = 7;

// The view records one page start per page in a table of this many entries;
// painting page p records entry p + 1, so the last page that can be shown is 998.
constexpr int32_t PageTableSize = 1000;
constexpr int32_t LastPageIndex = PageTableSize - 2;

// Page 0 brings 30 lines and every later page 29 new ones (its line 0 is the
// last line of the page before), up to the last page the view can show.
constexpr int32_t ReachableLineCount = LinesPerPage + LastPageIndex * NextPageLine;

// The line that begins at `start`, judged in `reference`: its character
// units run up to `end` (the first control unit), and the next line begins
// at `next`, past the control units after it. A line at the image end is
// empty and followed by another one there.
struct LineBounds {
    int32_t end;
    int32_t next;
};
LineBounds LineAt(const RomImage& reference, int32_t start);

// Where the line after the one that begins at `lineStart` begins.
inline int32_t NextLineStart(const RomImage& reference, int32_t lineStart)
{
    return LineAt(reference, lineStart).next;
}

// Walks `count` lines from `start`: visit(k, lineStart, end) for line k, whose
// character units run from lineStart up to end, until it returns false.
// Returns where the line after the last visited one begins.
template <typename Visit>
int32_t WalkLines(const RomImage& reference, int32_t start, int32_t count, Visit visit)
{
    for (int32_t k = 0; k < count; ++k) {
        const LineBounds line = LineAt(reference, start);
        if (!visit(k, start, line.end))
            break;
        start = line.next;
    }
    return start;
}

// The start of line NextPageLine of the page that begins at `pageStart`.
int32_t NextPageStart(const RomImage& reference, int32_t pageStart);

// Where the view first shows line k (from 0) of the walk from page 0's start:
// page 0 shows lines 0 to 29, and each later page 29 new ones.
struct PagePlace {
    int32_t page;
    int32_t line;
};
constexpr PagePlace FirstShownPlace(int32_t k)
{
    const int32_t later = k - LinesPerPage;
    if (later < 0)
        return {0, k};
    return {1 + later / NextPageLine, 1 + later % NextPageLine};
}
