// What the commands that know messages share: the script's lines with the
// working image's moves followed, so that a moved line is read where the
// pointers now lead, and the end units those commands need.
#pragma once

#include "cli/command.h"
#include "rom/rom_image.h"
#include "script/free_space.h"
#include "script/messages.h"
#include "script/script_lines.h"

#include <vector>

struct ScriptWithMessages {
    std::vector<ScriptLine> lines; // every line, moved ones at their working place
    ScriptMessages messages;
};

// The lines of `reference` with the moves of `working` followed, through the
// context's end units (none: nothing moved).
ScriptWithMessages ReadScript(const CommandContext& context, const RomImage& reference, const RomImage& working);

// The lines of `lines` that start inside `range`.
std::vector<ScriptLine> LinesInRange(const std::vector<ScriptLine>& lines, const ByteSpan& range);

// True when --table gave end units; else false after saying that `command` needs them.
bool RequireEndUnits(const CommandContext& context, const char* command);

// The command's --free ranges; false with a message in `error` for one that is not START-END.
bool FreeRangesOf(const CommandContext& context, std::vector<ByteSpan>* ranges, std::string* error);
