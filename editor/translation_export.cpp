/*
 * Builds translation entries by comparing two images line by line. Each line of positive length
 * gets an entry with its reference text, but a translation is set only where the working text
 * differs, after WithoutPadding has trimmed its surplus trailing spaces.
 */
#include "editor/translation_export.h"

#include "translation/script_text.h"
#include "view/script_changes.h"

#include <algorithm>

bool WorkingTextChanged(const RomImage& reference, const RomImage& working, const ScriptLine& line,
                        const TextTable& workingTable)
{
    // Through the game's table on both sides, texts differ where units do.
    if (workingTable.IsGame())
        return LineChanged(reference, working, line);
    if (line.length <= 0)
        return false;
    // Texts are compared rather than units, because under another table an unchanged unit can read
    // as a different letter.
    return UnitsToText(LineUnits(reference, line)) != UnitsToText(workingTable, LineUnits(working, line));
}

static size_t TrailingSpaces(std::string_view text)
{
    return text.size() - WithoutTrailingSpaces(text).size();
}

std::string WithoutPadding(std::string_view working, std::string_view reference)
{
    const std::string_view text = WithoutTrailingSpaces(working);
    // With three trailing spaces in the working text and one in the reference, one is kept.
    size_t spaces = std::min(TrailingSpaces(working), TrailingSpaces(reference));
    // A line blanked to spaces keeps at least one, so its translation differs from the empty one
    // of an unchanged line.
    if (text.empty() && !working.empty())
        spaces = std::max<size_t>(spaces, 1);
    return std::string(text) + std::string(spaces, ' ');
}

std::vector<TranslationEntry> ExportEntries(const RomImage& reference, const RomImage& working,
                                            const std::vector<ScriptLine>& lines, const TextTable& workingTable)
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
        if (WorkingTextChanged(reference, working, line, workingTable))
            entry.translation =
                WithoutPadding(UnitsToText(workingTable, LineUnits(working, line)), entry.reference);
        entries.push_back(std::move(entry));
    }
    return entries;
}
