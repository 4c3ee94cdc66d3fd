#include "win32/project_text.h"

// What kept the project file from being taken, after its name.
static std::string Fault(const WorkingTableChoice& choice)
{
    const LoadedProjectFile& project = choice.project;
    switch (project.outcome) {
    case ProjectFileRead::Read: return ":" + std::to_string(choice.error.line) + ": " + choice.error.message;
    case ProjectFileRead::Absent: return {};
    case ProjectFileRead::Folder: return ": It is a folder";
    case ProjectFileRead::NotRegular: return ": Not a regular file";
    case ProjectFileRead::TooLarge:
        return ": it holds " + std::to_string(project.size) + " bytes, more than a project file may (" +
               std::to_string(MaxProjectFileBytes) + ")";
    case ProjectFileRead::Grew:
        return ": it grew while it was read, to more than a project file may (" +
               std::to_string(MaxProjectFileBytes) + ")";
    case ProjectFileRead::Unreadable: return ": " + project.reason;
    }
    return {};
}

std::string WorkingTableWarning(const WorkingTableChoice& choice)
{
    if (!choice.passedOver)
        return {};
    return std::string(ProjectFileName) + Fault(choice) + "\nThe table beside the working image, " +
           WorkingTableFileName + ", is used.";
}
