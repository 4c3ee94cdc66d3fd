// Text given on the command line, as the UTF-8 that every other text of the
// console tool is.
#pragma once

#include <string>

// A text argument in UTF-8: on Windows the arguments come in the system's
// ANSI code page, elsewhere they are UTF-8 already.
std::string ArgumentAsUtf8(const std::string& argument);
