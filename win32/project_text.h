// The window's words for the project file it reads at start-up.
#pragma once

#include "script/working_table.h"

#include <string>

// Why the project file was passed over for the table beside the working
// image, naming the file and its first problem; empty when it was not.
std::string WorkingTableWarning(const WorkingTableChoice& choice);
