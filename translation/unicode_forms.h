// What the Unicode standard says of characters beyond their code: the
// composed form (NFC) that the table's characters are looked up in, which
// characters are combining marks, and the other case of a letter. Each comes
// from a library, never a table of our own: utf8proc natively, Windows' own
// NormalizeString, GetStringTypeW and LCMapStringW in the Windows build.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// `text` in Unicode normalization form C: a letter followed by a combining
// mark that composes with it (e + U+0301) becomes the one character (é).
// Text that is not valid UTF-8 comes back as it is, for the reader that
// names the fault.
std::string ToNfc(std::string_view text);

// Whether `codePoint` is a combining mark (a mark, general category M), the
// kind of character that is left over where NFC composes nothing.
bool IsCombiningMark(char32_t codePoint);

// The simple upper- and lower-case forms of `codePoint` that differ from it
// (none for a character without case).
std::vector<char32_t> OtherCases(char32_t codePoint);
