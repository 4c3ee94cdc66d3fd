/*
 * Finds a moved line by binary search, which relies on the list's offset order.
 */
#include "rom/moved_lines.h"

#include <algorithm>

const MovedLine* FindMovedLine(const MovedLines& moved, int32_t offset)
{
    auto it = std::lower_bound(moved.begin(), moved.end(), offset,
                               [](const MovedLine& line, int32_t at) { return line.offset < at; });
    // The search may stop at a later line.
    return it != moved.end() && it->offset == offset ? &*it : nullptr;
}
