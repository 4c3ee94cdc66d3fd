// The range of lines a command takes, from its options and the ones before it.
#pragma once

#include "cli/command.h"
#include "script/script_lines.h"

#include <string>

// The lines to take: the command's --from/--to, else the global ones, else
// the whole image. False with a message in `error` when --from is above --to.
bool ResolveRange(const CommandContext& context, ByteSpan* range, std::string* error);
