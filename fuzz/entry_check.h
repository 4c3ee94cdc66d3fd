// What the fuzz targets of the translation formats check of what a reader
// made of any bytes, and of its entries read back from what was written.
#pragma once

#include "fuzz/fuzz_check.h"
#include "translation/translation_entry.h"
#include "translation/utf8.h"

#include <algorithm>
#include <string_view>

// Whether `a` says what `b` said: its line's place and limit, both texts and,
// where the format keeps it (not CSV), the fuzzy flag.
inline bool SameEntry(const TranslationEntry& a, const TranslationEntry& b, bool fuzzyKept = true)
{
    return a.offset == b.offset && a.page == b.page && a.line == b.line && a.maxLength == b.maxLength &&
           a.reference == b.reference && a.translation == b.translation && (!fuzzyKept || a.fuzzy == b.fuzzy);
}

// What was written of `file`'s entries reads back as them, without a problem.
inline void RequireReadBack(const TranslationFile& file, const TranslationFile& again, bool fuzzyKept = true)
{
    Require(again.problems.empty());
    Require(again.entries.size() == file.entries.size());
    for (size_t i = 0; i < file.entries.size(); ++i)
        Require(SameEntry(again.entries[i], file.entries[i], fuzzyKept));
}

// A format whose lines end at LF (PO, XLIFF): a UTF-16 file is one problem
// of the whole file and nothing else; every other problem and every entry
// is at a line of the file; and the entries read back as they were read.
template <class Read, class Write>
void CheckLineFormat(std::string_view text, Read read, Write write)
{
    const int32_t lines = static_cast<int32_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    const TranslationFile file = read(text);
    if (LooksLikeUtf16(text)) {
        Require(file.entries.empty() && file.problems.size() == 1 && file.problems[0].line == 0);
        return;
    }
    for (const FileProblem& problem : file.problems)
        Require(problem.line >= 1 && problem.line <= lines && !problem.message.empty());
    for (const TranslationEntry& entry : file.entries)
        Require(entry.fileLine >= 1 && entry.fileLine <= lines && entry.offset >= 0);
    RequireReadBack(file, read(write(file.entries)));
}
