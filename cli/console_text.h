// Text between the console tool and the system's console: arguments in and
// results out, as the UTF-8 that every other text of the tool is.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// The arguments after the program's name, in UTF-8: on Windows read again
// from the wide command line, so that a letter outside the ANSI code page
// arrives whole; elsewhere `argv` as given, UTF-8 already.
std::vector<std::string> ArgumentsAsUtf8(int argc, char** argv);

// Writes the UTF-8 `text` to `stream` (stdout or stderr), whole; false when
// the write failed. On Windows a stream that is a console gets the text
// through the console's Unicode interface, converted whole and written in
// whole characters, so every letter shows whatever its code page; a file or
// a pipe gets the UTF-8 bytes. Every result and message goes through here.
bool WriteText(std::FILE* stream, const std::string& text);

// How many UTF-16 units of `text`, at most `most` (at least 2), a write
// takes: all, or `most` unless that would part a surrogate pair.
size_t WholeCharacterUnits(std::u16string_view text, size_t most);

// On Windows: stdout and stderr write their bytes as they are (LF stays LF,
// as on Linux), and a console shows UTF-8 until the program ends. Nothing
// elsewhere.
void PrepareConsoleOutput();

// `text` (a message, a file name, a text read from a file) made inert for a
// terminal: every control character is written as an escape, so that none
// moves the cursor, starts an escape sequence, rings the bell or cuts the
// text, and a text never spans lines. LF, CR and TAB are written \n, \r
// and \t, any other C0 character, DEL and a byte that is not UTF-8 \xHH
// (\x1b, \x00), a C1 character \uHHHH (\u009b). Everything else, UTF-8
// letters and backslashes in paths included, stays as it is.
std::string InertText(std::string_view text);
