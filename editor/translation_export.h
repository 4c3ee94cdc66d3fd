// The script lines as translation entries: what export writes into a PO or
// CSV file.
#pragma once

#include "rom/rom_image.h"
#include "translation/translation_entry.h"
#include "view/script_lines.h"

#include <vector>

// One entry per line with at least one character, in script order: its
// offset, page, line and length as the limit, the reference text, and the
// working text where it differs from the reference (else empty, untranslated).
std::vector<TranslationEntry> ExportEntries(const RomImage& reference, const RomImage& working,
                                            const std::vector<ScriptLine>& lines);
