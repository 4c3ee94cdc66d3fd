/*
 * Settles the table path by starting from the default beside the working image and replacing it
 * only at the end, once the project file was read without an error and has a `table` setting. Each
 * earlier return leaves the default in place.
 */
#include "script/working_table.h"

#include "platform/file_access.h"
#include "script/project_file.h"

WorkingTableChoice ChooseWorkingTable()
{
    WorkingTableChoice choice = {WorkingTableFileName, std::string()};
    const PathInfo info = LookAtPath(ProjectFileName);
    // Having no project file is an ordinary case, so it gives no warning.
    if (info.kind == PathKind::Missing)
        return choice;
    const std::string fallback = std::string("\nThe table beside the working image, ") + WorkingTableFileName +
                                 ", is used.";
    // The size is tested before reading, so an oversized file is not loaded.
    if (info.kind == PathKind::RegularFile && static_cast<uint64_t>(info.size) > MaxProjectFileBytes) {
        choice.warning = std::string(ProjectFileName) + ": it holds " + std::to_string(info.size) +
                         " bytes, more than a project file may (" + std::to_string(MaxProjectFileBytes) + ")" +
                         fallback;
        return choice;
    }
    std::string text;
    const FileResult read = ReadWholeFile(ProjectFileName, &text);
    if (!read.ok) {
        choice.warning = std::string(ProjectFileName) + ": " + read.reason + fallback;
        return choice;
    }
    const ProjectFile project = ReadProjectFile(text);
    // Problems that are only warnings are passed by; the first other one ends the search and keeps
    // the default.
    for (const FileProblem& problem : project.problems) {
        if (!problem.warning) {
            choice.warning = std::string(ProjectFileName) + ":" + std::to_string(problem.line) + ": " +
                             problem.message + fallback;
            return choice;
        }
    }
    if (const ProjectSetting* table = project.Find("table"))
        choice.path = table->value;
    return choice;
}
