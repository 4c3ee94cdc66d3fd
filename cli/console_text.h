// Text between the console tool and the system's console: arguments in and
// results out, as the UTF-8 that every other text of the tool is.
#pragma once

#include <string>

// A text argument in UTF-8: on Windows the arguments come in the system's
// ANSI code page, elsewhere they are UTF-8 already.
std::string ArgumentAsUtf8(const std::string& argument);

// On Windows: stdout writes its bytes as they are (LF stays LF, as on Linux),
// and a console shows UTF-8 until the program ends. Nothing elsewhere.
void PrepareConsoleOutput();
