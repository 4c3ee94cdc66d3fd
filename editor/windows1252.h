// The game's table pairs its codes with Windows-1252 bytes, whatever the
// system's own code page; the dialog's boxes hold UTF-8 (read from and
// written to its Unicode controls). These convert between the two, one
// character a byte.
#pragma once

#include <string>
#include <string_view>

// Every byte becomes one character; the five bytes Windows-1252 leaves
// unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of
// the same number, as Windows converts them, so that every byte comes back.
std::string Windows1252ToUtf8(std::string_view bytes);

// The inverse: every character becomes one byte; a character Windows-1252
// has no byte for (or a byte that is no UTF-8) becomes `missing`, so the
// bytes still count the characters.
std::string Utf8ToWindows1252(std::string_view text, char missing);

// The first `count` characters of the UTF-8 `text` (all of it when shorter).
std::string FirstCharacters(std::string_view text, size_t count);
