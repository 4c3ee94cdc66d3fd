// kestovar-cli: the script of the two cartridge images as text, translation
// files in and out, and the character table, from the console.
#include "cli/cli_io.h"
#include "cli/command.h"
#include "cli/command_help.h"
#include "cli/console_text.h"
#include "cli/options.h"
#include "script/project_file.h"
#include "cli/project_settings.h"
#include "rom/char_table.h"
#include "rom/rom_image.h"
#include "translation/table_file.h"

#include "kestovar_version.h"

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>


// Every command, in the order --help lists them.
static const Command* const Commands[] = {
    &LinesCommand, &FindCommand, &DiffCommand, &ExportCommand, &ImportCommand, &TableCommand, &PatchCommand,
    &FontCommand,  &CodesCommand, &PlanCommand, &ReportCommand, &InitCommand, &PointersCommand, &FreeCommand,
    &AuditCommand, &PlaytestCommand,
};

// The options that come before the command.
static const std::vector<OptionRule> GlobalOptions = {
    {"--reference", OptionKind::Value, "FILE", "the untouched image", nullptr, false, ReferenceFileName},
    {"--working", OptionKind::Value, "FILE", "the working image", nullptr, false, WorkingFileName},
    {"--table", OptionKind::Value, "FILE.tbl",
     "the working image's table file (HEX=TEXT lines, multi-letter\n"
     "entries allowed); the reference keeps the game's table"},
    {"--from", OptionKind::Offset, "OFFSET",
     "only lines starting at or after OFFSET (hex, e.g. 0094460 or\n"
     "0x94460)"},
    {"--to", OptionKind::Offset, "OFFSET", "only lines starting before OFFSET"},
    {"--project", OptionKind::Value, "FILE",
     "the project file to read, in the current folder when there\n"
     "is one: the images, the table and the script's ranges for\n"
     "every command; the options above override it",
     nullptr, false, ProjectFileName},
    {"--help", OptionKind::Flag, nullptr, "this help; COMMAND --help for a command's", "-h"},
    {"--version", OptionKind::Flag, nullptr, "the version of this program (" KESTOVAR_VERSION ")"},
};

static const char About[] = "The script of a reference and a working cartridge image as text, translation files\n"
                            "(PO, CSV) out and in, the character table, and patches (BPS, IPS).\n";

static void PrintVersion()
{
    std::printf("%s %s\n", ProgramName, KESTOVAR_VERSION);
}

// For mistakes met before a command is known, so it shows the usage of the whole tool; UsageError
// needs context.command.
static int GlobalUsageError(const std::string& message)
{
    WriteText(stderr, std::string(ProgramName) + ": " + InertText(message) + "\n" + ToolUsage(GlobalOptions) + "Try '" +
                          ProgramName + " --help' for more.\n");
    return ExitUsage;
}

// The table file of --table into `context`: its warnings on stderr, and
// false after listing every error.
static bool LoadTable(CommandContext& context)
{
    const std::string path = context.global.Get("--table");
    std::string text;
    if (!ReadInputFile(path, InputKind::Table, &text))
        return false;
    TableFile file = ReadTableFile(text);
    for (const FileProblem& problem : file.problems)
        ReportProblemAt(path, problem);
    // Warnings alone let the table through; after an error, context keeps the table and end units
    // it had.
    if (file.HasErrors())
        return false;
    // The parts are moved out of file, so its table and end units must not be used after this.
    // RunAudit is one reader of the end units and warns when there are none.
    context.table = std::make_shared<const TextTable>(std::move(file.table));
    context.endUnits = std::move(file.endUnits);
    return true;
}

static const Command* FindCommandNamed(const std::string& name)
{
    // The match is exact, with no abbreviations; without one the result is nullptr, which main
    // turns into a usage error.
    for (const Command* command : Commands)
        if (name == command->name)
            return command;
    return nullptr;
}

// Works from the outside in: global options, the command, its arguments, the project file, the
// range, the table, then the run. The order matters, as later steps use what earlier ones put into
// context, and a failing step returns before the command has touched anything.
int main(int argc, char** argv)
{
    // Comes before the first output, help and errors included.
    PrepareConsoleOutput();
    const std::vector<std::string> args = ArgumentsAsUtf8(argc, argv);

    CommandContext context;
    std::string error;
    size_t next = 0;
    // next comes back as the index of the command's name, or args.size() when nothing follows the
    // global options.
    if (!ParseOptions(args, 0, GlobalOptions, true, &context.global, &next, &error))
        return GlobalUsageError(error);
    // As git does: the version, whatever else the line asks.
    if (context.global.Has("--version")) {
        PrintVersion();
        return ExitSuccess;
    }
    if (next == args.size()) {
        // With a command on the line, --help waits until that command's own help can be shown.
        if (context.global.Has("--help")) {
            WriteText(stdout, ToolHelp(std::vector<const Command*>(std::begin(Commands), std::end(Commands)),
                                       GlobalOptions, About));
            return ExitSuccess;
        }
        return GlobalUsageError("no command given");
    }
    const Command* command = FindCommandNamed(args[next]);
    if (command == nullptr)
        return GlobalUsageError("'" + args[next] + "' is not a command");
    // context.command is filled in here, and its range rule and run function are used below;
    // command stays the one the line named.
    const CommandLineResult parsed =
        ParseCommandArguments(*command, args, next + 1, &context.command, &context.options, &error);
    // Tested before Usage, so a global --help wins over faulty arguments, and before the project
    // file, so a broken one cannot keep the help from showing.
    if (parsed == CommandLineResult::Help || context.global.Has("--help")) {
        WriteText(stdout, CommandHelp(*command, GlobalOptions));
        return ExitSuccess;
    }
    if (parsed == CommandLineResult::Usage)
        return UsageError(context, error);
    // init writes the project file, so it reads none (a broken one included).
    if (command != &InitCommand && !ApplyProjectFile(context))
        return ExitFailure;
    // Read after the project file, which can name the images; the default names stand in when no
    // other is given.
    context.referencePath = context.global.Get("--reference", ReferenceFileName);
    context.workingPath = context.global.Get("--working", WorkingFileName);
    // A range before a command without one would be silently ignored.
    if (!context.command->TakesRange()) {
        for (const char* name : {"--from", "--to"})
            if (context.global.Has(name))
                return UsageError(context, std::string(name) + " " + context.global.Get(name) + ": " + command->name +
                                               " takes no range of lines");
    } else if (!ResolveRange(context, &context.range, &error)) {
        return UsageError(context, error);
    }
    // Left until the range has been accepted, so a usage error is not hidden behind the table's
    // problems.
    if (context.global.Has("--table") && !LoadTable(context))
        return ExitFailure;
    // The command's own result becomes the exit status of the program.
    return context.command->run(context);
}
