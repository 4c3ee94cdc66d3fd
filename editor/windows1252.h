// The script's text characters are Windows-1252 bytes whatever the system's
// own code page; these convert them to and from the UTF-16 text of a system
// whose ANSI code page is another one.
#pragma once

#include <string>

// Every byte becomes one UTF-16 character; the five bytes Windows-1252 leaves
// unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of
// the same number, as Windows converts them.
std::u16string Windows1252ToUtf16(const std::string& text);

// The inverse: every character becomes one byte, '?' for a character that
// has none in Windows-1252.
std::string Utf16ToWindows1252(const std::u16string& text);
