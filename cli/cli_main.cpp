// kestovar-cli: the script of the two cartridge images as text, translation
// files in and out, and the character table, from the console.
#include "cli/cli_io.h"
#include "cli/command.h"
#include "cli/console_text.h"
#include "cli/options.h"
#include "script/project_file.h"
#include "cli/project_settings.h"
#include "rom/char_table.h"
#include "rom/rom_image.h"
#include "translation/table_file.h"

#include "kestovar_version.h"

#include <cstdio>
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
    {"--reference", OptionKind::Value},
    {"--working", OptionKind::Value},
    {"--table", OptionKind::Value},
    {"--from", OptionKind::Offset},
    {"--to", OptionKind::Offset},
    {"--project", OptionKind::Value},
    {"--version", OptionKind::Flag},
};

// Shared by the tool's help and by GlobalUsageError, so that both show the same synopsis.
static const char GlobalUsage[] =
    "usage: kestovar-cli [--reference FILE] [--working FILE] [--table FILE.tbl] [--from OFFSET] [--to OFFSET]\n"
    "                    [--project FILE] COMMAND [OPTIONS]\n";

static void PrintToolHelp(std::FILE* out)
{
    std::fprintf(out, "%s", GlobalUsage);
    // The four names after the text fill its %s places in order: reference, working, project,
    // version. A default added to the text needs its argument at the same position.
    std::fprintf(out,
                 "\nThe script of a reference and a working cartridge image as text, translation files\n"
                 "(PO, CSV) out and in, the character table, and patches (BPS, IPS).\n\n"
                 "Options before the command:\n"
                 "  --reference FILE  the untouched image (default %s)\n"
                 "  --working FILE    the working image (default %s)\n"
                 "  --table FILE.tbl  the working image's table file (HEX=TEXT lines, multi-letter\n"
                 "                    entries allowed); the reference keeps the game's table\n"
                 "  --from OFFSET     only lines starting at or after OFFSET (hex, e.g. 0094460 or 0x94460)\n"
                 "  --to OFFSET       only lines starting before OFFSET; for lines, find, diff, export,\n"
                 "                    import, report, codes and plan (any other command refuses a range)\n"
                 "  --project FILE    the project file to read (default %s in the current folder,\n"
                 "                    when there is one): the images, the table and the script's\n"
                 "                    ranges for every command; the options above override it\n"
                 "  -h, --help        this help; COMMAND --help for a command's\n"
                 "  --version         the version of this program (%s)\n\n"
                 "Commands:\n",
                 ReferenceFileName, WorkingFileName, ProjectFileName, KESTOVAR_VERSION);
    // Names are padded to eight columns; a longer one would push its summary out of line.
    for (const Command* command : Commands)
        std::fprintf(out, "  %-8s %s\n", command->name, command->summary);
    std::fprintf(out, "\nExit status: 0 success, 1 failure, 2 usage error.\n");
}

static void PrintVersion()
{
    std::printf("%s %s\n", ProgramName, KESTOVAR_VERSION);
}

static void PrintCommandHelp(const Command& command)
{
    WriteText(stdout, std::string("usage: ") + ProgramName + " " + command.usage + "\n\n" + command.help);
}

// For mistakes found before a command is known, when UsageError has no command whose usage it
// could show. Only `message` goes through InertText, so the line breaks of the usage text stay.
static int GlobalUsageError(const std::string& message)
{
    WriteText(stderr, std::string(ProgramName) + ": " + InertText(message) + "\n" + GlobalUsage + "Try '" + ProgramName +
                          " --help' for more.\n");
    return ExitUsage;
}

// The table file of --table into `context`: its warnings on stderr, and
// false after listing every error.
static bool LoadTable(CommandContext& context)
{
    // The caller has checked that --table was given. Every problem is listed before the decision,
    // so the user can mend the whole file in one go, and warnings alone do not stop the command.
    const std::string path = context.global.Get("--table");
    std::string text;
    if (!ReadInputFile(path, InputKind::Table, &text))
        return false;
    TableFile file = ReadTableFile(text);
    for (const FileProblem& problem : file.problems)
        ReportProblemAt(path, problem);
    if (file.HasErrors())
        return false;
    // The table and the end units are moved out of `file` last, once its problems have been read.
    // On failure the context keeps what it had.
    context.table = std::make_shared<const TextTable>(std::move(file.table));
    context.endUnits = std::move(file.endUnits);
    return true;
}

// A command takes the range before it when it takes one of its own
// (--from/--to offsets); to any other a range would be silently ignored.
static bool TakesRange(const Command& command)
{
    // Judges by the kind of the option, not its name. A command that declares an Offset option for
    // another purpose would therefore count as taking a range, and main would accept a global
    // --from or --to for it.
    for (const OptionRule& rule : command.options)
        if (rule.kind == OptionKind::Offset)
            return true;
    return false;
}

static const Command* FindCommandNamed(const std::string& name)
{
    for (const Command* command : Commands)
        if (name == command->name)
            return command;
    return nullptr;
}

// Works in a fixed order: global options, the command's name, its own options, help, the project
// file, argument checks, the table, and then the command itself. Usage mistakes return 2, and
// failures while loading return 1. The context is filled step by step, so a step may use only what
// earlier ones have set.
int main(int argc, char** argv)
{
    PrepareConsoleOutput();
    const std::vector<std::string> args = ArgumentsAsUtf8(argc, argv);

    CommandContext context;
    std::string error;
    size_t next = 0;
    // Afterwards `next` is the index of the command, or args.size() when there is none. For
    // "--from 94460 lines --to A0000" it is 2, and the command's own options are parsed from index
    // 3.
    if (!ParseOptions(args, 0, GlobalOptions, true, &context.global, &next, &error))
        return GlobalUsageError(error);
    // As git does: the version, whatever else the line asks.
    if (context.global.Has("--version")) {
        PrintVersion();
        return ExitSuccess;
    }
    // Help without a command was asked for, so it goes to stdout with success. An empty command
    // line is a usage error on stderr.
    if (next == args.size()) {
        if (context.global.Has("--help")) {
            PrintToolHelp(stdout);
            return ExitSuccess;
        }
        return GlobalUsageError("no command given");
    }
    const Command* command = FindCommandNamed(args[next]);
    if (command == nullptr)
        return GlobalUsageError("'" + args[next] + "' is not a command");
    // Set before the command's options are parsed, because UsageError reads it.
    context.command = command;

    if (!ParseOptions(args, next + 1, command->options, false, &context.options, nullptr, &error))
        return UsageError(context, error);
    // Help is answered before the project file is read and the arguments are counted, so it works
    // beside a broken project file or with an argument missing.
    if (context.options.Has("--help") || context.global.Has("--help")) {
        PrintCommandHelp(*command);
        return ExitSuccess;
    }
    // init writes the project file, so it reads none (a broken one included).
    if (command != &InitCommand && !ApplyProjectFile(context))
        return ExitFailure;
    // Read after ApplyProjectFile, because the project file may name the images too. The built-in
    // names serve when nothing else names them.
    context.referencePath = context.global.Get("--reference", ReferenceFileName);
    context.workingPath = context.global.Get("--working", WorkingFileName);
    const size_t count = context.options.positionals.size();
    if (count < command->minArguments)
        return UsageError(context, "missing argument");
    // Names the first argument too many: with a maximum of 1 and three arguments given, index 1 is
    // the second. The index exists because `count` is above the maximum.
    if (count > command->maxArguments)
        return UsageError(context, "unexpected argument '" + context.options.positionals[command->maxArguments] + "'");
    if (!TakesRange(*command)) {
        for (const char* name : {"--from", "--to"})
            if (context.global.Has(name))
                return UsageError(context, std::string(name) + " " + context.global.Get(name) + ": " + command->name +
                                               " takes no range of lines");
    }
    // The table is read last, so a mistake on the command line is reported without opening it, and
    // the command finds the context complete.
    if (context.global.Has("--table") && !LoadTable(context))
        return ExitFailure;
    return command->run(context);
}
