// Translation files in gettext's PO format: one entry per script line, its
// offset as msgctxt (the key), the reference text as msgid and the
// translation as msgstr, page, line and length limit in an extracted comment.
#pragma once

#include "translation/translation_entry.h"

#include <string>
#include <string_view>
#include <vector>

// What the length limit of the extracted comment counts: characters of the
// game's table, or codes of a table file, where one code may be several letters.
enum class LengthUnit { Characters, Codes };

// A PO file of `entries` in UTF-8: a header entry, then each entry in order
// (fileLine is not used). `language` goes into the header's Language field.
// Each entry's place is its msgctxt and also a `#:` reference
// (FormatReference), which translate-toolkit keeps where it drops msgctxt;
// its moveNote is one more extracted comment, and a line that cannot grow
// (HasHardLimit) has the flag `#, max-length:N`, as translation platforms
// read a limit (the gettext tools take the file, though msgcat and msgmerge
// drop a flag they do not know).
std::string WritePo(const std::vector<TranslationEntry>& entries, std::string_view language = "",
                    LengthUnit lengthUnit = LengthUnit::Characters);

// A PO template of `entries` (a .pot file for msgmerge and msginit): the
// header as the gettext tools write a template, with `creationDate`
// ("YYYY-MM-DD HH:MM+ZZZZ") as its POT-Creation-Date, and every msgstr empty.
std::string WritePoTemplate(const std::vector<TranslationEntry>& entries, std::string_view creationDate,
                            LengthUnit lengthUnit = LengthUnit::Characters);

// Each entry, of a template too, also records its working text at export in
// a translator comment, `# working text at export: "TEXT"` (MadeFromNote),
// which msginit, msgcat and msgmerge keep; ReadPo gives it as
// TranslationFile::madeFrom.

// The place and limit as the files' notes word them, "page P, line L, at
// most N characters" (or "codes"); empty when one of them is unknown.
// ReadPlaceNote takes such a note into `entry`, or gives false.
std::string PlaceNote(const TranslationEntry& entry, LengthUnit lengthUnit);
bool ReadPlaceNote(std::string_view note, TranslationEntry& entry);

// The record of the working text an entry was exported with, as a note,
// `working text at export: "TEXT"` (TEXT escaped as a PO string); ReadMadeFromNote
// takes the text out of such a note, or gives false.
std::string MadeFromNote(std::string_view workingText);
bool ReadMadeFromNote(std::string_view note, std::string* workingText);

// Reads a PO file as the gettext tools and PO editors write it: strings
// split over lines, C escapes, flags, comments of every kind in any order,
// obsolete (#~) entries, which are left out, the header entry, which is
// checked for its charset and left out, CRLF line ends, a byte order mark,
// blank lines. Page, line and length come from the extracted comment this
// writer makes, or stay -1. An entry's line is its msgctxt (an offset or a
// reference); without one, each of its `#:` references that names a line
// gives it one more entry. A syntax error, text that is not UTF-8, a plural
// entry, an entry with neither, or with a msgctxt that is no offset and no
// reference, and an offset given twice are problems with their line; a
// UTF-16 file is one problem of the whole file (line 0).
TranslationFile ReadPo(std::string_view text);
