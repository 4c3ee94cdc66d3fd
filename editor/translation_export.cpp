#include "editor/translation_export.h"

#include "translation/script_text.h"
#include "view/script_changes.h"

std::vector<TranslationEntry> ExportEntries(const RomImage& reference, const RomImage& working,
                                            const std::vector<ScriptLine>& lines)
{
    std::vector<TranslationEntry> entries;
    for (const ScriptLine& line : lines) {
        if (line.length <= 0)
            continue;
        TranslationEntry entry;
        entry.offset = line.offset;
        entry.page = line.page;
        entry.line = line.line;
        entry.maxLength = line.length;
        entry.reference = UnitsToText(LineUnits(reference, line));
        if (LineChanged(reference, working, line))
            entry.translation = UnitsToText(LineUnits(working, line));
        entries.push_back(std::move(entry));
    }
    return entries;
}
