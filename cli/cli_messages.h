// How the console tool reports problems: one line of stderr each, the
// program's name or the file (and line) at fault first.
#pragma once

#include "cli/command.h"
#include "translation/file_problem.h"

#include <cstdint>
#include <string>

// The program's name as messages begin with it.
extern const char ProgramName[];

// "kestovar-cli: message" on stderr.
void ReportProblem(const std::string& message);

// "FILE:LINE: message" on stderr; "FILE: message" for line 0 (the whole file).
void ReportProblemAt(const std::string& path, int32_t line, const std::string& message);

// A problem of the input file `path` the same way, "warning: " before a warning's message.
void ReportProblemAt(const std::string& path, const FileProblem& problem);

// The command's usage and `message` on stderr; returns ExitUsage.
int UsageError(const CommandContext& context, const std::string& message);
