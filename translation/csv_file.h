// Translation files as CSV (RFC 4180) for spreadsheet programs: one row per
// script line under the header offset,page,line,max_length,reference,working.
#pragma once

#include "translation/translation_entry.h"

#include <string>
#include <string_view>
#include <vector>

// A CSV file of `entries`: UTF-8 with a byte order mark (so spreadsheet
// programs take it as UTF-8), CRLF line ends, fields holding a comma, a
// quote, CR or LF quoted with quotes doubled. Offsets are written
// "0x0094460", which spreadsheet programs keep as text. A page, line or
// length of -1 is left empty; fuzzy and fileLine are not written.
std::string WriteCsv(const std::vector<TranslationEntry>& entries);

// Reads a CSV file as Python's csv module and spreadsheet programs write it:
// with or without a byte order mark, LF, CRLF or CR line ends, quoted fields
// holding line ends, quotes and commas; fields separated by commas, or by
// semicolons or tabs when the header row has no comma (as spreadsheet
// programs write CSV where the comma is the decimal sign). The header row is required; columns
// are found by name (in any order, any case; other columns are left alone),
// and offset, reference and working must be there. Empty rows are skipped.
// A row with a broken quote, another number of fields than the header, an
// offset that is not hex or one given twice, or text that is not UTF-8, is a
// problem with the line where the row starts; page, line and max_length are
// -1 where a row has no number there. A UTF-16 file is one problem of the
// whole file (line 0).
TranslationFile ReadCsv(std::string_view text);
