// UTF-8, the encoding of every text file the console tool reads and writes.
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

// Whether `codePoint` is a control character: C0 (U+0000 to U+001F), DEL
// (U+007F) or C1 (U+0080 to U+009F). Written to a terminal, these move the
// cursor, start escape sequences or cut the text.
bool IsControlCharacter(char32_t codePoint);

// "U+00E9": a code point as Unicode names it, at least four hex digits.
std::string CodePointName(char32_t codePoint);

// "U+001B (ESC)": a control character by its code and, for C0 and DEL, its
// name, as messages name a character that cannot be shown.
std::string DescribeControlCharacter(char32_t codePoint);

// Whether `text` is UTF-16: it starts with the byte order mark FF FE or
// FE FF, or its first characters are ASCII with a NUL byte beside each, as
// Windows editors save "Unicode". `bigEndian` says which order, when given.
bool LooksLikeUtf16(std::string_view text, bool* bigEndian = nullptr);

// For a UTF-16 `text`, what a reader of UTF-8 files says of it ("the file is
// UTF-16 (little-endian); save it as UTF-8"), in place of a fault on every
// line; "" for any other text.
std::string Utf16Problem(std::string_view text);

// How many characters the UTF-8 `text` holds: the bytes that start one.
size_t CharacterCount(std::string_view text);

// Appends `codePoint` (at most U+10FFFF, not a surrogate) in UTF-8.
void AppendUtf8(char32_t codePoint, std::string& out);

// UTF-8 to UTF-16, as the Windows calls that take names and texts wide want
// them; a byte that is no UTF-8 becomes U+FFFD, so a name never loses its
// place to a fault.
std::u16string Utf8ToUtf16(std::string_view text);

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
