// The console tool's help and usage lines, written from the declarations of
// its commands and options (command.h, options.h), so that what the help says
// is what the command line takes.
#pragma once

#include "cli/command.h"
#include "cli/options.h"

#include <string>
#include <vector>

// The usage after "usage: kestovar-cli ": the command, its arguments and its
// options; one line per subcommand for a command of subcommands.
std::string UsageOf(const Command& command);

// A command's --help: its usage, what it does and a line per option, each
// subcommand's after its own text. An option that means otherwise before
// the command (one of `globals`) says so.
std::string CommandHelp(const Command& command, const std::vector<OptionRule>& globals);

// The tool's --help: its usage, `about`, the options before the command (with
// the commands that give one of their names another meaning after it, and
// those that take a range), then the commands' summaries.
std::string ToolHelp(const std::vector<const Command*>& commands, const std::vector<OptionRule>& globals,
                     const std::string& about);

// The usage of the options before the command: "kestovar-cli [--reference FILE] ... COMMAND [OPTIONS]".
std::string ToolUsage(const std::vector<OptionRule>& globals);
