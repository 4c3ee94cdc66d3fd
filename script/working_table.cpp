#include "script/working_table.h"

WorkingTableChoice ChooseWorkingTable()
{
    WorkingTableChoice choice;
    choice.path = WorkingTableFileName;
    choice.project = LoadProjectFile(ProjectFileName);
    switch (choice.project.outcome) {
    case ProjectFileRead::Absent: return choice;
    case ProjectFileRead::Read: break;
    default: choice.passedOver = true; return choice;
    }
    for (const FileProblem& problem : choice.project.file.problems)
        if (!problem.warning) {
            choice.passedOver = true;
            choice.error = problem;
            return choice;
        }
    if (const ProjectSetting* table = choice.project.file.Find("table"))
        choice.path = table->value;
    return choice;
}
