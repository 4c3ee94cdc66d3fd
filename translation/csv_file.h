// Translation files as CSV (RFC 4180) for spreadsheet programs: one row per
// script line under the header
// offset,page,line,max_length,limit,can_move,reference,working,working_at_export.
#pragma once

#include "translation/translation_entry.h"

#include <string>
#include <string_view>
#include <vector>

// A CSV file of `entries`: UTF-8 with a byte order mark (so spreadsheet
// programs take it as UTF-8), CRLF line ends, fields holding a comma, a
// quote, CR or LF quoted with quotes doubled. Offsets are written
// "0x0094460", which spreadsheet programs keep as text. A page, line or
// length of -1 is left empty; limit is the length where it is a hard limit
// (HasHardLimit), else empty; can_move is "yes" or "no", then ": " and the
// moveNote where there is one (both are for the reader: import leaves them
// alone); fuzzy and fileLine are not written; the working
// text goes into working_at_export too, the record of what the file was made
// from. A text a
// spreadsheet would change on opening (SpreadsheetWouldChange), or one that
// starts with the guard itself, starts with SpreadsheetGuard, which
// spreadsheets keep as text and ReadCsv takes off.
std::string WriteCsv(const std::vector<TranslationEntry>& entries);

// An invisible character (U+2060 WORD JOINER, which no table has) that
// keeps a spreadsheet from reading a cell as anything but text.
constexpr const char SpreadsheetGuard[] = "\xE2\x81\xA0";

// Whether a spreadsheet opening `text` would take it for something else: a
// formula or a sign (a leading =, +, -, @), a leading apostrophe (its mark
// for text, which it drops), a number, date, time, percentage, amount or
// truth value (a digit among at most one word of letters: 007, 1/2, 12:30,
// Jan 2, 1e5, (12), TRUE).
bool SpreadsheetWouldChange(std::string_view text);

// Reads a CSV file as Python's csv module and spreadsheet programs write it:
// with or without a byte order mark, LF, CRLF or CR line ends, quoted fields
// holding line ends, quotes and commas; fields separated by commas, or by
// semicolons or tabs when the header row has no comma (as spreadsheet
// programs write CSV where the comma is the decimal sign). The header row is required; columns
// are found by name (in any order, any case; other columns are left alone),
// and offset, reference and working must be there; working_at_export, when
// there, is each entry's record (TranslationFile::madeFrom). A text cell's leading SpreadsheetGuard is
// taken off where WriteCsv would have put it there (once, and only before such a text). Empty rows are skipped.
// A row with a broken quote, another number of fields than the header, an
// offset that is not hex or one given twice, or text that is not UTF-8, is a
// problem with the line where the row starts; page, line and max_length are
// -1 where a row has no number there. A UTF-16 file is one problem of the
// whole file (line 0).
TranslationFile ReadCsv(std::string_view text);
