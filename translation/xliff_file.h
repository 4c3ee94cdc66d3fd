// Translation files in XLIFF (the XML format translation platforms
// exchange): one trans-unit per script line, its offset as id and resname,
// the reference text as source and the translation as target.
#pragma once

#include "translation/po_file.h"
#include "translation/translation_entry.h"

#include <string>
#include <string_view>
#include <vector>

// An XLIFF 1.2 file of `entries` in UTF-8, whitespace kept
// (xml:space="preserve"): a unit per entry, its id and resname the offset;
// a <XXXX> token of its texts a <ph> element holding the token; maxwidth
// (size-unit "char", the limit in `lengthUnit`) where the line cannot grow
// (HasHardLimit); a target where it is translated, approved unless fuzzy
// (state needs-review-translation); notes from "developer" holding the
// place (PlaceNote) and the moveNote, and one from "translator" holding the
// record of the working text (MadeFromNote), as xliff2po turns them into the
// PO comments this tool writes. `language`, when given, is the target-language.
std::string WriteXliff(const std::vector<TranslationEntry>& entries, std::string_view language = "",
                       LengthUnit lengthUnit = LengthUnit::Characters);

// Reads XLIFF 1.x as this tool and translate-toolkit's po2xliff write it.
// A unit's line is named by its location (a context group of purpose
// "location" giving the source file "script" and the offset as line
// number, as po2xliff makes of a `#:` reference), its resname and, but in
// a file of version 1.0 or 1.1 (whose ids po2xliff numbers), its id: each
// that it has must name the same offset, else the unit is a problem naming
// it; one with none too. A unit of several locations and nothing else (as
// po2xliff makes of a PO entry with several references) is taken for each
// of their lines. The text of a source or target is its character
// data with that of the elements inside it (a <ph> gives its token). A
// target whose state is "new" or "needs-..." or whose unit is not approved
// is fuzzy, unless empty; no target is untranslated. A note, each line of
// it, may give the place (ReadPlaceNote) or the record (ReadMadeFromNote);
// the others are left alone, as are alternative translations. The gettext
// header unit is left out. A fault of the XML (with its line), a document
// type declaration (refused, no entity is ever defined), another encoding
// than UTF-8, a root that is not <xliff> and an offset given twice are
// problems; a UTF-16 file is one problem of the whole file (line 0).
// fileLine is the line of an entry's target, else of its unit.
TranslationFile ReadXliff(std::string_view text);
