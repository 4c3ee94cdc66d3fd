/*
 * Lists the reference image's script lines, has the working image's moves followed over them and
 * keeps those that moved as plain offsets and lengths.
 */
#include "win32/window_moves.h"

#include "editor/window_table.h"
#include "script/messages.h"
#include "script/script_lines.h"
#include "script/working_table.h"

MovedLines WorkingMovedLines;

MovedLines FindMovedLines(const RomImage& reference, const RomImage& working, const std::vector<uint16_t>& ends)
{
    MovedLines moved;
    if (ends.empty())
        return moved;
    std::vector<ScriptLine> lines = ScriptLines(reference);
    // ScriptLines sees the reference alone, so the working places read below depend on this call
    // coming first.
    FollowMoves(reference, working, lines, ends);
    for (const ScriptLine& line : lines)
        if (line.Moved())
            moved.push_back({line.offset, line.movedOffset, line.movedLength});
    return moved;
}

std::vector<uint16_t> WindowEndUnits()
{
    // Loads the table afresh and keeps just its end units.
    return LoadWindowTable(ChooseWorkingTable().path).endUnits;
}
