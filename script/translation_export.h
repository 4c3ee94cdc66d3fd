// The script lines as translation entries: what export writes into a PO or
// CSV file.
#pragma once

#include "rom/rom_image.h"
#include "translation/text_table.h"
#include "translation/translation_entry.h"
#include "script/script_lines.h"

#include <string>
#include <string_view>
#include <vector>

// `working` ending in as many spaces as the fewer of its own trailing spaces
// and `reference`'s: import pads a line back with spaces, so the rest is
// padding, not text. A text of spaces only keeps one, so that it still reads
// as translated.
std::string WithoutPadding(std::string_view working, std::string_view reference);

// What export writes as the working text of `line`: the working text without
// padding where it reads otherwise than the reference, else empty.
std::string ExportedWorkingText(const RomImage& reference, const RomImage& working, const ScriptLine& line,
                                const TextTable& workingTable = TextTable::Game());

// One entry per line with at least one character, in script order: its
// offset, page, line and length as the limit, the reference text, and the
// working text (without padding) where it reads otherwise than the reference
// (else empty, untranslated).
std::vector<TranslationEntry> ExportEntries(const RomImage& reference, const RomImage& working,
                                            const std::vector<ScriptLine>& lines,
                                            const TextTable& workingTable = TextTable::Game());
