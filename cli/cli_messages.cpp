/*
 * Words the console tool's diagnostics and writes them to stderr. The overload for a FileProblem
 * adds the warning mark and goes through the one for a path and line; a usage error takes its
 * usage line from UsageOf.
 */
#include "cli/cli_messages.h"

#include "cli/command_help.h"
#include "cli/console_text.h"

const char ProgramName[] = "kestovar-cli";

// Messages quote file names and file contents: each is made inert, one
// line of stderr whatever they hold.
void ReportProblem(const std::string& message)
{
    WriteText(stderr, std::string(ProgramName) + ": " + InertText(message) + "\n");
}

void ReportProblemAt(const std::string& path, int32_t line, const std::string& message)
{
    WriteText(stderr, InertText(path) + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " +
                          InertText(message) + "\n");
}

void ReportProblemAt(const std::string& path, const FileProblem& problem)
{
    ReportProblemAt(path, problem.line, (problem.warning ? "warning: " : "") + problem.message);
}

// Needs context.command set. The returned ExitUsage lets a caller report and return in one
// statement.
int UsageError(const CommandContext& context, const std::string& message)
{
    const std::string program = ProgramName;
    const std::string command = context.command->name;
    WriteText(stderr, program + " " + command + ": " + InertText(message) + "\nusage: " + program + " " +
                          UsageOf(*context.command) + "\nTry '" + program + " " + command + " --help' for more.\n");
    return ExitUsage;
}
