// Table files (.tbl), as the hex editors and script tools of the field write
// them: one "HEX=TEXT" line per code, HEX the unit's two bytes in file order
// ("5000" is code 0x50), TEXT its text in UTF-8, one character or several.
#pragma once

#include "translation/text_table.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The table file of CharTable, in code order, LF line ends. The space is
// code 0, so its line is "0000= ".
std::string WriteTableFile();

// A line of a table file that is at fault, or (a warning) that is left out.
struct TableFileProblem {
    int32_t line = 0; // from 1
    std::string message;
    bool warning = false;
};

// What reading a table file gives: the table of its entries and every
// problem, in line order.
struct TableFile {
    TextTable table;
    std::vector<TableFileProblem> problems;
    // The units that end a message (/HEX lines), in file order, each once.
    std::vector<uint16_t> endUnits;

    bool HasErrors() const;
};

// Reads a table file: UTF-8 (a byte order mark allowed), LF or CRLF; blank
// lines and lines starting with '#' are left out; an entry is HEX=TEXT, TEXT
// everything after the first '=', spaces kept. Errors: a line without '=',
// HEX that is not four hex digits or not a character unit (0000 to 5C00), a
// code given twice, an empty TEXT, a TEXT holding '<' or '>' (kept for the
// <XXXX> notation), a line that is not UTF-8. Warnings: the lines of other
// kinds that table files carry (*HEX, \HEX, $HEX=, !HEX=, @name,
// bookmarks), which are left out; a TEXT that an earlier code has too,
// which encoding leaves to the earlier one; a TEXT starting with a combining
// mark, which NFC joins to the letter before it.
// A line /HEX (or /HEX=TEXT, the TEXT a name for people) gives a unit that
// ends a message, such as /FFFF; HEX must be four hex digits naming a control
// unit (a character unit would end a message inside its text).
TableFile ReadTableFile(std::string_view text);
