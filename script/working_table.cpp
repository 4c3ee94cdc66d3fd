#include "script/working_table.h"

#include "script/project_file.h"

// Why the project file cannot be taken as read, or empty.
static std::string ReadFault(const LoadedProjectFile& loaded)
{
    switch (loaded.outcome) {
    case ProjectFileRead::Read:
        for (const FileProblem& problem : loaded.file.problems)
            if (!problem.warning)
                return ":" + std::to_string(problem.line) + ": " + problem.message;
        return {};
    case ProjectFileRead::Absent: return {};
    case ProjectFileRead::Folder: return ": It is a folder";
    case ProjectFileRead::NotRegular: return ": Not a regular file";
    case ProjectFileRead::TooLarge:
        return ": it holds " + std::to_string(loaded.size) + " bytes, more than a project file may (" +
               std::to_string(MaxProjectFileBytes) + ")";
    case ProjectFileRead::Grew:
        return ": it grew while it was read, to more than a project file may (" +
               std::to_string(MaxProjectFileBytes) + ")";
    case ProjectFileRead::Unreadable: return ": " + loaded.reason;
    }
    return {};
}

WorkingTableChoice ChooseWorkingTable()
{
    WorkingTableChoice choice = {WorkingTableFileName, std::string()};
    const LoadedProjectFile loaded = LoadProjectFile(ProjectFileName);
    const std::string fault = ReadFault(loaded);
    if (!fault.empty()) {
        choice.warning = std::string(ProjectFileName) + fault + "\nThe table beside the working image, " +
                         WorkingTableFileName + ", is used.";
        return choice;
    }
    if (const ProjectSetting* table = loaded.file.Find("table"))
        choice.path = table->value;
    return choice;
}
