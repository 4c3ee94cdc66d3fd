// Table files (.tbl), as the hex editors and script tools of the field write
// them: one "HEX=TEXT" line per code, HEX the unit's two bytes in file order
// ("5000" is code 0x50), TEXT its text in UTF-8, one character or several.
#pragma once

#include "translation/file_problem.h"
#include "translation/text_table.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The HEX that names `unit` in a table file: its two bytes in image order,
// the low one first ("5C00" for code 0x5C, "00FF" for the unit 0xFF00).
std::string TableHex(uint16_t unit);

// The entry line of `code` (below CharTableSize) standing for `text`, without
// its line end: "5000=ñ".
std::string TableFileEntry(uint16_t code, std::string_view text);

// The table file of CharTable, in code order, LF line ends. The space is
// code 0, so its line is "0000= ".
std::string WriteTableFile();

// What reading a table file gives: the table of its entries and every
// problem, in line order: errors, and warnings for the lines left out or
// giving way to an earlier one.
struct TableFile {
    TextTable table;
    std::vector<FileProblem> problems;
    // The units that end a message (/HEX lines), in file order, each once.
    std::vector<uint16_t> endUnits;

    bool HasErrors() const;
};

// Reads a table file: UTF-8 (a byte order mark allowed), lines ended by LF,
// CRLF or CR alone; blank lines and lines starting with '#' are left out; an
// entry is HEX=TEXT, TEXT everything after the first '=', spaces kept.
// Errors: a line without '=', HEX that is not four hex digits or not a
// character unit (0000 to 5C00), a code given twice, an empty TEXT, a TEXT
// holding '<' or '>' (kept for the <XXXX> notation), a TEXT holding a control
// character (C0, DEL or C1; named with its place), a TEXT of more than
// MaxEntryCharacters characters, a line that is not UTF-8; a UTF-16 file is
// one error on line 1, and a file holding a C0 control character other than
// tab, CR and LF (a NUL: the file is no text) one error on that byte's line,
// which quotes nothing of the file. Warnings: the lines of other
// kinds that table files carry (*HEX, \HEX, $HEX=, !HEX=, @name,
// bookmarks), which are left out; a TEXT that an earlier code has too,
// which encoding leaves to the earlier one; a TEXT starting with a combining
// mark, which NFC joins to the letter before it.
// A line /HEX (or /HEX=TEXT, the TEXT a name for people) gives a unit that
// ends a message, such as /FFFF; HEX must be four hex digits naming a control
// unit (a character unit would end a message inside its text).
TableFile ReadTableFile(std::string_view text);

// The most bytes a table file may hold: 93 entries of 64 letters are far less.
constexpr uint64_t MaxTableFileBytes = uint64_t{1} << 20;
