// Which table file the window reads and writes the working image through:
// the project file's `table` when kestovar.toml names one, else the table
// file beside the working image, named after it.
#pragma once

#include "script/project_file.h"

#include <string>

// The table file beside the working image, named after it.
constexpr char WorkingTableFileName[] = "Kestovar_Hack.tbl";

struct WorkingTableChoice {
    std::string path;          // the table file to read (it may not be there: then the game's table)
    LoadedProjectFile project; // the project file of the current folder, as read
    // The project file was there but passed over for the table beside the
    // working image: it could not be read, or `error` (its first) is at fault.
    bool passedOver = false;
    FileProblem error;
};

// Reads the project file of the current folder, if there is one. One that
// cannot be read or holds an error is passed over, and the table beside the
// working image is taken, as when there is no project file.
WorkingTableChoice ChooseWorkingTable();
