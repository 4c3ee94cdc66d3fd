// The string editor through the working image's table file, as the console
// tool reads and writes the working image: the boxes hold UTF-8, a search is
// the fewest codes of its text, a found string shows through the table and
// Replace String writes the fewest codes. Where the game's table searches for
// a missing letter as a space and cuts a long text, these refuse, and say
// why: the translator's letter would otherwise be lost without a word.
#pragma once

#include "editor/string_search.h"
#include "rom/rom_image.h"
#include "translation/text_table.h"

#include <string>
#include <vector>

// EndMarker as the UTF-8 boxes of a table show it: "¬".
extern const char TableEndMarker[];

// The search of `text` in `table`'s fewest codes, at most the first
// `maxCodes` of them. False, with `refusal` saying why, when a character has
// no entry (each is named) or a <XXXX> is no character code (no string holds
// one). An empty text is an empty pattern, which FindPattern never finds, as
// an empty find box is not found. `tableName` names the table in the refusal.
bool TableSearchPattern(const TextTable& table, const char* tableName, const std::string& text, int32_t maxCodes,
                        SearchPattern* pattern, std::string* refusal);

// The text of `string` through `table`, units it lacks as <XXXX>, followed by
// TableEndMarker; as BuildModifyText, a string longer than MaxEditedLength
// shows its first MaxEditedLength units and no marker.
std::string TableModifyText(const RomImage& image, const ScriptStringExtent& string, const TextTable& table);

// Writes `text` (a TableEndMarker at its end left out, then its trailing
// spaces) in `table`'s fewest codes over the first EditedLength(string) units
// of `string`, the table's space after its end. Nothing is written, and
// `refusal` says why, when a character has no entry, a <XXXX> is no
// character code (it would end the string) or the codes outnumber the units.
// `tableName` names the table in the refusal.
bool ReplaceStringThroughTable(RomImage& image, const ScriptStringExtent& string, const TextTable& table,
                               const char* tableName, const std::string& text, std::string* refusal);

// The letters `table` adds to the game's: the texts of its one-character
// entries that the game's table has no code for, in code order, each once.
std::vector<std::string> LettersBeyondTheGame(const TextTable& table);
