// The project file as the commands take it: its settings fill in the options
// the command line leaves out, and its script ranges keep the commands that
// count or show the script to the lines inside them.
#pragma once

#include "cli/command.h"
#include "script/script_lines.h"

#include <vector>

// Reads the project file in effect (--project FILE, else kestovar.toml in the
// current folder when there is one) into `context`: each key whose option the
// command line does not give sets it, paths taken from the project file's
// folder; a key the command has no option for is ignored. False after
// listing every problem as FILE:LINE: message.
bool ApplyProjectFile(CommandContext& context);

// The lines of `lines` inside the project's script ranges; all of them when
// the project gives none or the command line gives --from or --to, which
// choose the lines instead.
std::vector<ScriptLine> InScript(const CommandContext& context, const std::vector<ScriptLine>& lines);

// Whether `offset` lies inside the project's script ranges, as InScript keeps it.
bool OffsetInScript(const CommandContext& context, int32_t offset);
