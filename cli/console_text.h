// Text between the console tool and the system's console: arguments in and
// results out, as the UTF-8 that every other text of the tool is.
#pragma once

#include <string>
#include <string_view>

// A text argument in UTF-8: on Windows the arguments come in the system's
// ANSI code page, elsewhere they are UTF-8 already.
std::string ArgumentAsUtf8(const std::string& argument);

// On Windows: stdout writes its bytes as they are (LF stays LF, as on Linux),
// and a console shows UTF-8 until the program ends. Nothing elsewhere.
void PrepareConsoleOutput();

// `text` (a message, a file name, a text read from a file) made inert for a
// terminal: every control character is written as an escape, so that none
// moves the cursor, starts an escape sequence, rings the bell or cuts the
// text, and a text never spans lines. LF, CR and TAB are written \n, \r
// and \t, any other C0 character, DEL and a byte that is not UTF-8 \xHH
// (\x1b, \x00), a C1 character \uHHHH (\u009b). Everything else, UTF-8
// letters and backslashes in paths included, stays as it is.
std::string InertText(std::string_view text);
