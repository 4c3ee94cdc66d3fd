// What the fuzz targets of the translation formats check of an entry read
// back from what was written of it.
#pragma once

#include "translation/translation_entry.h"

// Whether `a` says what `b` said: its line's place and limit, both texts and,
// where the format keeps it (not CSV), the fuzzy flag.
inline bool SameEntry(const TranslationEntry& a, const TranslationEntry& b, bool fuzzyKept = true)
{
    return a.offset == b.offset && a.page == b.page && a.line == b.line && a.maxLength == b.maxLength &&
           a.reference == b.reference && a.translation == b.translation && (!fuzzyKept || a.fuzzy == b.fuzzy);
}
