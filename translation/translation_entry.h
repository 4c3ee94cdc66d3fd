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

// Appends `value` in decimal digits, as the files write page, line and length.
void AppendCount(int32_t value, std::string& out);
