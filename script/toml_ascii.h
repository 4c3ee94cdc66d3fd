// The project file as toml++ is given it: ASCII only. The toml++ that Debian
// ships reaches an unreachable point (undefined behaviour) when it asks
// whether some letters (U+00A1 to U+049A among them) are white space, which
// it does wherever it reads text, strings included. TOML allows non-ASCII
// only inside strings and comments, so the file is rewritten there with the
// same meaning: a string's letter as a \uXXXX or \UXXXXXXXX escape (a
// literal string becomes the basic string of the same text), a comment's as
// '?'. Lines stay where they are.
//
// It also bounds what toml++ would take apart by recursion (a key of many
// dotted parts, arrays and tables nested deep overflow its stack), and takes
// a UTF-8 byte order mark at the start (as Notepad saves a file) for the
// start of the file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct AsciiToml {
    std::string text;  // the file rewritten in ASCII, when `problem` is empty
    std::string problem; // why it is no TOML at all: a letter outside a string or a comment, bytes not UTF-8,
                         // a key or nesting past its bound
    int32_t line = 0;    // where
};

// The most dotted parts of one key or table name, and the deepest nesting of
// arrays and tables: the project file needs one part and one level, a file
// past these is no project file.
constexpr int32_t MaxTomlKeyParts = 8;
constexpr int32_t MaxTomlNesting = 8;

AsciiToml ToAsciiToml(std::string_view text);
