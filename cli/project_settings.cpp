/*
 * Merges the project file into a command's context. ApplyProjectFile loads the file, stops on a
 * read fault or a listed problem, then copies settings into the options that the command line left
 * out. It also stores the script ranges, which OffsetInScript and InScript read later, so it has
 * to run before them. A --from or --to on either side of the command turns that filter off.
 */
#include "cli/project_settings.h"

#include "cli/cli_io.h"
#include "cli/project_folder.h"
#include "cli/project_keys.h"
#include "script/project_file.h"

#include <cerrno>
#include <cstring>

// Whether `path` stands on its own: from the root, or a Windows drive.
static bool IsAbsolute(const std::string& path)
{
    // The drive test looks only at the second character, so "C:game" counts as absolute just as
    // "C:\game" does.
    return (!path.empty() && (path[0] == '/' || path[0] == '\\')) || (path.size() > 1 && path[1] == ':');
}

// `path` of the project file taken from the project file's folder.
static std::string FromProjectFolder(const std::string& project, const std::string& path)
{
    // The slash itself is kept: "proj/kestovar.toml" with "rom.gba" gives "proj/rom.gba". A
    // project file given by bare name lies in the current folder, so its paths already work
    // unchanged.
    const size_t slash = project.find_last_of("/\\");
    if (slash == std::string::npos || IsAbsolute(path))
        return path;
    return project.substr(0, slash + 1) + path;
}

// Compares the text of the names, not their pointers, so the option may come from a different
// literal than the rule.
static bool CommandTakes(const Command& command, const char* option)
{
    for (const OptionRule& rule : command.options)
        if (std::string(rule.name) == option)
            return true;
    return false;
}

// Why the project file `loaded` could not be read, as the console words an
// input file's faults; empty when it was.
static std::string ReadFault(const LoadedProjectFile& loaded)
{
    switch (loaded.outcome) {
    case ProjectFileRead::Read: return {};
    case ProjectFileRead::Absent: return std::strerror(ENOENT);
    case ProjectFileRead::Folder: return "It is a folder";
    case ProjectFileRead::NotRegular: return "Not a regular file";
    case ProjectFileRead::TooLarge:
        return std::to_string(loaded.size) + " bytes, more than " + CapText(InputKind::Project) + "; it was not read";
    case ProjectFileRead::Grew: return "it grew while it was read, to more than " + CapText(InputKind::Project);
    case ProjectFileRead::Unreadable: return loaded.reason;
    }
    // Reached only by an outcome that none of the cases names.
    return {};
}

bool ApplyProjectFile(CommandContext& context)
{
    const bool named = context.global.Has("--project");
    const std::string path = context.global.Get("--project", ProjectFileName);
    const LoadedProjectFile loaded = LoadProjectFile(path.c_str());
    // Without --project a missing file just means there is no project; a file asked for by name
    // must exist.
    if (loaded.outcome == ProjectFileRead::Absent && !named)
        return true;
    if (loaded.outcome != ProjectFileRead::Read) {
        ReportProblemAt(path, 0, ReadFault(loaded));
        return false;
    }
    const ProjectFile& file = loaded.file;
    // Every problem is listed before giving up, and up to here nothing has been written into the
    // context.
    for (const FileProblem& problem : file.problems)
        ReportProblemAt(path, problem.line, problem.message);
    if (!file.problems.empty())
        return false;
    context.projectPath = path;
    bool confined = true;
    for (const ProjectSetting& setting : file.settings) {
        const ProjectKey& key = *setting.key;
        const KeyOption stands = OptionOfKey(key);
        if (stands.option == nullptr)
            continue;
        ParsedOptions& options = stands.global ? context.global : context.options;
        // The command line wins over the project file. Only options that are not global need the
        // CommandTakes test, because every command takes the global ones.
        if (options.Has(stands.option) || (!stands.global && !CommandTakes(*context.command, stands.option)))
            continue;
        // The one file a project names to be written stays inside its folder.
        if (std::string(stands.option) == "--working") {
            // The value is tested as written in the file, before FromProjectFolder joins it to the
            // folder, because an absolute path or a ".." is judged from the raw text.
            if (const std::string way = WayOutOfProjectFolder(path, setting.value); !way.empty()) {
                ReportProblemAt(path, setting.line, std::string(key.name) + " = \"" + setting.value + "\" " + way +
                                                        ": the working image, which commands write, lies in the "
                                                        "project's folder or below it (--working names one elsewhere)");
                // The refused path is never stored, but the loop goes on with the remaining
                // settings and the final result is false.
                confined = false;
                continue;
            }
        }
        options.values[stands.option] =
            key.value == ProjectValue::Path ? FromProjectFolder(path, setting.value) : setting.value;
        // Records that this value came from the project file and not from the command line.
        context.projectOptions.push_back(stands.option);
    }
    // Filled in even when the working path was refused, so the return value alone tells the caller
    // to stop.
    context.script = file.script;
    context.hasScript = file.hasScript;
    context.box = file.box;
    return confined;
}

// Both option sets are searched, since the range can stand before the command or after it.
static bool RangeGiven(const CommandContext& context)
{
    return context.global.Has("--from") || context.global.Has("--to") || context.options.Has("--from") ||
           context.options.Has("--to");
}

// It is hasScript that decides, not the length of the list: with hasScript set and no ranges, no
// offset would be inside.
bool OffsetInScript(const CommandContext& context, int32_t offset)
{
    if (!context.hasScript || RangeGiven(context))
        return true;
    for (const ByteSpan& range : context.script)
        if (range.Holds(offset))
            return true;
    return false;
}

// Keeps the order of the lines and tests the offset where a line starts, so a line that starts
// inside a range and runs past its end is kept whole.
std::vector<ScriptLine> InScript(const CommandContext& context, const std::vector<ScriptLine>& lines)
{
    if (!context.hasScript || RangeGiven(context))
        return lines;
    std::vector<ScriptLine> kept;
    for (const ScriptLine& line : lines)
        if (OffsetInScript(context, line.offset))
            kept.push_back(line);
    return kept;
}
