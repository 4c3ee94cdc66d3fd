// Which table file the window reads and writes the working image through:
// the project file's `table` when kestovar.toml names one, else the table
// file beside the working image, named after it.
#pragma once

#include <string>

// The table file beside the working image, named after it.
constexpr char WorkingTableFileName[] = "Kestovar_Hack.tbl";

struct WorkingTableChoice {
    std::string path;    // the table file to read (it may not be there: then the game's table)
    std::string warning; // empty, or why the project file was not taken, naming it and its first problem
};

// Reads the project file of the current folder, if there is one. One that
// cannot be read or holds an error is warned about, and the table beside
// the working image is taken, as when there is no project file.
WorkingTableChoice ChooseWorkingTable();
