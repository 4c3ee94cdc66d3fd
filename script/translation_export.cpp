/*
 * Turns script lines into translation entries, reading only the working text through workingTable;
 * an entry's translation stays empty unless LineChanged reports a difference.
 */
#include "script/translation_export.h"

#include "translation/script_text.h"
#include "script/line_changes.h"

#include <algorithm>

static size_t TrailingSpaces(std::string_view text)
{
    return text.size() - WithoutTrailingSpaces(text).size();
}

std::string WithoutPadding(std::string_view working, std::string_view reference)
{
    const std::string_view text = WithoutTrailingSpaces(working);
    // A working text with three trailing spaces against a reference with one keeps one.
    size_t spaces = std::min(TrailingSpaces(working), TrailingSpaces(reference));
    // Three spaces against a reference ending in none give 0, raised to 1 because an empty text
    // would read as untranslated; a working text that was empty to begin with stays empty.
    if (text.empty() && !working.empty())
        spaces = std::max<size_t>(spaces, 1);
    return std::string(text) + std::string(spaces, ' ');
}

std::string ExportedWorkingText(const RomImage& reference, const RomImage& working, const ScriptLine& line,
                                const TextTable& workingTable)
{
    if (!LineChanged(reference, working, line, workingTable))
        return {};
    return WithoutPadding(UnitsToText(workingTable, WorkingLineUnits(working, line)),
                          UnitsToText(LineUnits(reference, line)));
}

std::vector<TranslationEntry> ExportEntries(const RomImage& reference, const RomImage& working,
                                            const std::vector<ScriptLine>& lines, const TextTable& workingTable)
{
    std::vector<TranslationEntry> entries;
    for (const ScriptLine& line : lines) {
        // A line of control units gets no entry, so an entry's index can differ from its line's.
        if (line.length <= 0)
            continue;
        TranslationEntry entry;
        entry.offset = line.offset;
        entry.page = line.page;
        entry.line = line.line;
        entry.maxLength = line.length;
        entry.reference = UnitsToText(LineUnits(reference, line));
        entry.translation = ExportedWorkingText(reference, working, line, workingTable);
        entries.push_back(std::move(entry));
    }
    return entries;
}
