// UTF-8, the encoding of every text file the console tool reads and writes,
// and Windows-1252, the encoding of the char table's characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Where a text stops being valid UTF-8: line and column (both from 1; the
// column counts characters, not bytes) and what is wrong there.
struct Utf8Error {
    int32_t line = 0;
    int32_t column = 0;
    std::string message;
};

// `text` without the byte order mark at its start, if it has one.
std::string_view SkipUtf8Bom(std::string_view text);

// Decodes the character that starts at byte `at` of `text` (at < size).
// Returns its length in bytes (1 to 4) with the character in `codePoint`,
// or 0 when the bytes there are not a valid UTF-8 sequence (an overlong form,
// a surrogate, a value above U+10FFFF, a stray continuation byte, a cut
// sequence); `reason` then says which, when given.
int DecodeUtf8At(std::string_view text, size_t at, char32_t* codePoint, const char** reason = nullptr);

// Whether all of `text` is valid UTF-8 (a byte order mark at its start is
// allowed). On false, `error` names the first fault's line and column.
bool CheckUtf8(std::string_view text, Utf8Error* error);

// Appends `codePoint` (at most U+10FFFF, not a surrogate) in UTF-8.
void AppendUtf8(char32_t codePoint, std::string& out);

// The Unicode character of a Windows-1252 byte: false for the five bytes
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) that have none.
bool Windows1252ToUnicode(uint8_t byte, char32_t* codePoint);

// The Windows-1252 byte of a Unicode character: false when it has none.
bool UnicodeToWindows1252(char32_t codePoint, uint8_t* byte);

// UTF-8 to UTF-16, as the Windows calls that take names and texts wide want
// them; a byte that is no UTF-8 becomes U+FFFD, so a name never loses its
// place to a fault.
std::u16string Utf8ToUtf16(std::string_view text);

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
