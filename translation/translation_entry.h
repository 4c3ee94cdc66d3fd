// One script line as the translation files (PO, CSV) carry it, and what a
// reader of such a file gives.
#pragma once

#include "translation/file_problem.h"
#include "translation/hex_text.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct TranslationEntry {
    int32_t offset = 0;     // where the line starts in the image; its key
    int32_t page = -1;      // the page where the window first shows it; -1 unknown
    int32_t line = -1;      // its line on that page, 0 to 29; -1 unknown
    int32_t maxLength = -1; // the most units its text may have; -1 unknown
    std::string reference;  // the reference image's text (UTF-8)
    std::string translation; // the working text (UTF-8); empty = untranslated
    bool fuzzy = false;      // marked as needing review: not to be imported
    int32_t fileLine = 0;    // line of the file where its translation starts (from 1): the
                             // msgstr of a PO entry, the first line of a CSV row
    bool canGrow = false;    // its message can move, so its text may outgrow maxLength;
                             // else maxLength is a hard limit (the files' max-length, maxwidth)
    std::string moveNote{};  // whether and how its message can move, as export tells a
                             // translator; empty: nothing to say
};

// What a reader of a translation file gives: every entry it could take, and
// every problem it met (reading goes on after one, to list them all).
struct TranslationFile {
    std::vector<TranslationEntry> entries;
    std::vector<FileProblem> problems;
    // By offset, the working text each entry was exported with (empty:
    // untranslated), so that an import can tell the file's own changes from
    // the image's since. Files written before it was kept, and templates,
    // have none.
    std::unordered_map<int32_t, std::string> madeFrom;
};

// Whether `entry`'s length is a hard limit: its line cannot grow, and its
// length is known.
bool HasHardLimit(const TranslationEntry& entry);

// The name a translation file gives the script in a line's reference,
// "script:0x0094460" (a PO `#:` reference, an XLIFF location), which
// translate-toolkit carries between PO, XLIFF and CSV where it drops msgctxt.
constexpr std::string_view ScriptReferenceFile = "script";

// `offset` as such a reference: "script:0x0094460".
std::string FormatReference(int32_t offset);

// Reads a line's place in either form a file may give it: an offset
// (ParseOffset) or a reference ("script:0x0094460"); false for anything else.
bool ParseLinePlace(std::string_view text, int32_t* offset);

// Gathers what a reader takes into a TranslationFile: an entry of the file
// may name several lines (each gets a copy, its record too), every line once.
class EntryGatherer {
public:
    // What the copies of texts for more lines than one may take in all, so
    // that a hostile file costs no more than its size.
    static constexpr size_t MostCopiedBytes = size_t(64) << 20;

    explicit EntryGatherer(TranslationFile& file) : file_(file) {}

    // Adds `entry` for each of `offsets`, with `madeFrom` as its record when
    // given. A line given before is a problem at `fileLine` (the line where
    // the entry starts), `name` first ("trans-unit '12': "); so are copies
    // past MostCopiedBytes, where nothing is added. False after a problem.
    bool Add(const TranslationEntry& entry, const std::vector<int32_t>& offsets, int32_t fileLine,
             const std::string* madeFrom, const std::string& name = "");

private:
    TranslationFile& file_;
    std::unordered_map<int32_t, int32_t> lineOfOffset_; // the file line each offset was given on
    size_t copiedBytes_ = 0;
};

// Appends `value` in decimal digits, as the files write page, line and length.
void AppendCount(int32_t value, std::string& out);
