// The window's words for the project file it reads at start-up.
#pragma once

#include "script/working_table.h"

#include <string>
#include <vector>

// Why the project file was passed over for the table beside the working
// image, naming the file and its first problem; empty when it was not.
std::string WorkingTableWarning(const WorkingTableChoice& choice);

// The warning for the table files the window does not use (UnusedTableFiles,
// in the order given): it names them and the command that makes the window
// use one; empty when there are none.
std::string UnusedTablesWarning(const std::vector<std::string>& unused);
