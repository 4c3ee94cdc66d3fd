// One command of the console tool as it declares itself: its name, its help,
// the arguments and options it takes (or its subcommands, each with its own)
// and the function that runs it. cli_main.cpp dispatches over a table of
// them; options.h parses by them and command_help.h writes their help.
#pragma once

#include "cli/options.h"
#include "script/message_box.h"
#include "script/script_lines.h"
#include "translation/text_table.h"

#include <memory>
#include <string>
#include <vector>

// The exit codes: success, a failure (a message per problem on stderr), a
// command line that could not be taken (the usage on stderr).
constexpr int ExitSuccess = 0;
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

struct Command;

// What a command is run with.
struct CommandContext {
    const Command* command;
    std::string referencePath; // --reference, or Kestovar.gba
    std::string workingPath;   // --working, or Kestovar_Hack.gba
    ParsedOptions global;      // the options before the command
    ParsedOptions options;     // the command's own options and its arguments
    std::shared_ptr<const TextTable> table; // --table's, or none: the game's table
    std::string projectPath;   // the project file read, or empty when there was none
    std::vector<ByteSpan> script;    // the project's script ranges
    bool hasScript = false;    // whether the project gives them (else every line is script)
    TextBox box;               // the project's text box; not Known() when it gives none
    std::vector<uint16_t> endUnits;         // the units that end a message (--table's /HEX lines)
    ByteSpan range = WholeImage; // the lines to take, for a command with the range options
    std::vector<std::string> projectOptions; // the options the project file gave, not the command line

    // Whether `option` came from the project file.
    bool FromProject(const std::string& option) const
    {
        for (const std::string& given : projectOptions)
            if (given == option)
                return true;
        return false;
    }

    // The table the working image is read and written with.
    const TextTable& WorkingTable() const { return table ? *table : TextTable::Game(); }
};

struct Command {
    const char* name;      // "lines"; a subcommand's with its command's: "patch create"
    const char* summary;   // one line for the tool's --help (a subcommand has none)
    const char* arguments; // the positional arguments as the usage shows them: "TEXT", "[FILE.po|FILE.csv]"
    const char* help;      // what it does, for its --help, before the lines of its options
    std::vector<OptionRule> options;
    size_t minArguments;   // positional arguments after the command
    size_t maxArguments;
    int (*run)(const CommandContext& context); // none for a command of subcommands
    std::vector<Command> subcommands = {};     // the first argument chooses one: "create", "apply"

    // The word that chooses a subcommand: the name's last.
    const char* Word() const;
    // Whether it takes the range options (--from/--to offsets).
    bool TakesRange() const;
};

// The commands, each defined in its own file.
extern const Command LinesCommand;
extern const Command FindCommand;
extern const Command DiffCommand;
extern const Command ExportCommand;
extern const Command ImportCommand;
extern const Command TableCommand;
extern const Command PatchCommand;
extern const Command FontCommand;
extern const Command ReportCommand;
extern const Command CodesCommand;
extern const Command PlanCommand;
extern const Command InitCommand;
extern const Command PointersCommand;
extern const Command FreeCommand;
extern const Command AuditCommand;
extern const Command PlaytestCommand;
