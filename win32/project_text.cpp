/*
 * Words two start-up warnings. Each public function returns an empty string when there is nothing
 * to warn of, which start-up takes as no message box to show.
 */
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

std::string UnusedTablesWarning(const std::vector<std::string>& unused)
{
    if (unused.empty())
        return std::string();
    std::string names;
    // The names a, b and c become \"a\", \"b\" and \"c\", with a comma before the middle one; two
    // names are joined by \"and\" alone.
    for (size_t i = 0; i < unused.size(); ++i)
        names += (i == 0 ? "" : i + 1 == unused.size() ? " and " : ", ") + ("\"" + unused[i] + "\"");
    const bool one = unused.size() == 1;
    // The command shows the first name as its example; front() is valid because an empty list has
    // already returned.
    return "The window reads and writes the working image through the game's own table, so it refuses every "
           "letter the game lacks. This folder holds the table file" + std::string(one ? " " : "s ") + names +
           ", which the window does not use. To use " + (one ? "it" : "one") + ", run in this folder" +
           (one ? "" : " (with its name)") + ":\n\nkestovar-cli --table \"" + unused.front() +
           "\" init\n\nand start the window again.";
}
