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
// `notes`, when given, holds one more extracted comment per entry (an empty
// one writes none), such as whether the line's message can move.
std::string WritePo(const std::vector<TranslationEntry>& entries, std::string_view language = "",
                    LengthUnit lengthUnit = LengthUnit::Characters, const std::vector<std::string>& notes = {});

// A PO template of `entries` (a .pot file for msgmerge and msginit): the
// header as the gettext tools write a template, with `creationDate`
// ("YYYY-MM-DD HH:MM+ZZZZ") as its POT-Creation-Date, and every msgstr empty.
std::string WritePoTemplate(const std::vector<TranslationEntry>& entries, std::string_view creationDate,
                            LengthUnit lengthUnit = LengthUnit::Characters);

// Each entry of a PO file (not of a template) also records its working text
// at export in a translator comment, `# working text at export: "TEXT"`, which
// msgcat and msgmerge keep; ReadPo gives it as TranslationFile::madeFrom.

// Reads a PO file as the gettext tools and PO editors write it: strings
// split over lines, C escapes, flags, comments of every kind in any order,
// obsolete (#~) entries, which are left out, the header entry, which is
// checked for its charset and left out, CRLF line ends, a byte order mark,
// blank lines. Page, line and length come from the extracted comment this
// writer makes, or stay -1. A syntax error, text that is not UTF-8, a plural
// entry, an entry without msgctxt or with a msgctxt that is not a hex
// offset, and an offset given twice are problems with their line; a UTF-16
// file is one problem of the whole file (line 0).
TranslationFile ReadPo(std::string_view text);
