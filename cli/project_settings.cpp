#include "cli/project_settings.h"

#include "cli/cli_io.h"
#include "cli/project_folder.h"
#include "script/project_file.h"
#include "rom/image_file.h"

// Whether `path` stands on its own: from the root, or a Windows drive.
static bool IsAbsolute(const std::string& path)
{
    return (!path.empty() && (path[0] == '/' || path[0] == '\\')) || (path.size() > 1 && path[1] == ':');
}

// `path` of the project file taken from the project file's folder.
static std::string FromProjectFolder(const std::string& project, const std::string& path)
{
    const size_t slash = project.find_last_of("/\\");
    if (slash == std::string::npos || IsAbsolute(path))
        return path;
    return project.substr(0, slash + 1) + path;
}

static bool CommandTakes(const Command& command, const char* option)
{
    for (const OptionRule& rule : command.options)
        if (std::string(rule.name) == option)
            return true;
    return false;
}

bool ApplyProjectFile(CommandContext& context)
{
    const bool named = context.global.Has("--project");
    const std::string path = context.global.Get("--project", ProjectFileName);
    if (!named) {
        FileState state = AbsentFile;
        if (ReadFileState(path.c_str(), &state).ok && !state.present)
            return true;
    }
    std::string text;
    if (!ReadInputFile(path, InputKind::Project, &text))
        return false;
    const ProjectFile file = ReadProjectFile(text);
    for (const FileProblem& problem : file.problems)
        ReportProblemAt(path, problem.line, problem.message);
    if (!file.problems.empty())
        return false;
    context.projectPath = path;
    bool confined = true;
    for (const ProjectSetting& setting : file.settings) {
        const ProjectKey& key = *setting.key;
        if (key.option == nullptr)
            continue;
        ParsedOptions& options = key.global ? context.global : context.options;
        if (options.Has(key.option) || (!key.global && !CommandTakes(*context.command, key.option)))
            continue;
        // The one file a project names to be written stays inside its folder.
        if (std::string(key.option) == "--working") {
            if (const std::string way = WayOutOfProjectFolder(path, setting.value); !way.empty()) {
                ReportProblemAt(path, setting.line, std::string(key.name) + " = \"" + setting.value + "\" " + way +
                                                        ": the working image, which commands write, lies in the "
                                                        "project's folder or below it (--working names one elsewhere)");
                confined = false;
                continue;
            }
        }
        options.values[key.option] =
            key.value == ProjectValue::Path ? FromProjectFolder(path, setting.value) : setting.value;
    }
    context.script = file.script;
    context.hasScript = file.hasScript;
    return confined;
}

static bool RangeGiven(const CommandContext& context)
{
    return context.global.Has("--from") || context.global.Has("--to") || context.options.Has("--from") ||
           context.options.Has("--to");
}

bool OffsetInScript(const CommandContext& context, int32_t offset)
{
    if (!context.hasScript || RangeGiven(context))
        return true;
    for (const ScriptRange& range : context.script)
        if (offset >= range.from && offset < range.to)
            return true;
    return false;
}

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
