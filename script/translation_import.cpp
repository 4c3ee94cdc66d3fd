#include "script/translation_import.h"

#include "translation/script_text.h"

#include <algorithm>

// The line of `lines` (in script order) that starts at `offset`, or nullptr.
static const ScriptLine* LineAt(const std::vector<ScriptLine>& lines, int32_t offset)
{
    auto found = std::lower_bound(lines.begin(), lines.end(), offset,
                                  [](const ScriptLine& line, int32_t at) { return line.offset < at; });
    return found != lines.end() && found->offset == offset ? &*found : nullptr;
}

static std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

static std::string Counted(size_t count, const char* unit)
{
    return std::to_string(count) + " " + unit + (count == 1 ? "" : "s");
}

// The units `entry` writes over `line` through `table`, or false after
// adding its problems: every character without an entry, then the length,
// each such character counted as one code.
static bool TranslationUnits(const TranslationEntry& entry, const ScriptLine& line, const TextTable& table,
                             std::vector<ImportProblem>& problems, std::vector<uint16_t>* units, bool* onlyTooLong,
                             size_t* codeCount)
{
    std::vector<TextProblem> textProblems;
    TextToUnits(table, entry.translation, units, &textProblems);
    for (const TextProblem& problem : textProblems)
        problems.push_back({entry.fileLine, FormatOffset(entry.offset) + ": translation, column " +
                                                std::to_string(problem.column) + ": " + problem.message});
    // With the game's table every code is one character; a table file's
    // code may stand for several.
    const char* unit = table.IsGame() ? "character" : "code";
    const size_t codes = units->size() + textProblems.size();
    *codeCount = units->size();
    const size_t length = static_cast<size_t>(line.length);
    if (codes > length)
        problems.push_back({entry.fileLine, FormatOffset(entry.offset) + ": the translation is " +
                                                Counted(codes - length, unit) + " too long (" +
                                                Counted(codes, unit) + "; the line holds " +
                                                std::to_string(length) + ")"});
    *onlyTooLong = codes > length && textProblems.empty();
    if (codes > length || !textProblems.empty())
        return false;
    units->resize(length, table.SpaceCode());
    return true;
}

ImportPlan PlanImport(const RomImage& reference, const RomImage& working, const std::vector<ScriptLine>& lines,
                      const std::vector<TranslationEntry>& entries, const TextTable& workingTable,
                      const ScriptRange& range)
{
    ImportPlan plan;
    for (const TranslationEntry& entry : entries) {
        const ScriptLine* line = LineAt(lines, entry.offset);
        // An offset that is no line at all is an error even outside the
        // range: the whole file then comes from other images.
        if (line == nullptr && !entry.fuzzy) {
            plan.problems.push_back({entry.fileLine, FormatOffset(entry.offset) +
                                                         " is not the offset of a line of the reference image"
                                                         " (the file was made from other images)"});
            continue;
        }
        if (entry.offset < range.from || entry.offset >= range.to) {
            ++plan.outside;
            continue;
        }
        if (entry.fuzzy) {
            plan.skippedLines.push_back(entry.fileLine);
            continue;
        }
        const std::string referenceText = UnitsToText(LineUnits(reference, *line));
        if (entry.reference != referenceText) {
            plan.problems.push_back({entry.fileLine, FormatOffset(entry.offset) + ": the reference text " +
                                                         Quoted(entry.reference) + " is not the image's " +
                                                         Quoted(referenceText) +
                                                         " (the file was made from other images)"});
            continue;
        }
        if (entry.translation.empty()) {
            ++plan.stayed;
            continue;
        }
        // A translation that reads as the working line already does keeps
        // that line's bytes, whichever codes spell it and however much
        // padding an export trimmed.
        const std::vector<uint16_t> workingUnits = WorkingLineUnits(working, *line);
        if (WithoutTrailingSpaces(entry.translation) ==
            WithoutTrailingSpaces(UnitsToText(workingTable, workingUnits))) {
            ++plan.stayed;
            continue;
        }
        std::vector<uint16_t> units;
        bool onlyTooLong = false;
        size_t codes = 0;
        const size_t problemsBefore = plan.problems.size();
        const bool fits = TranslationUnits(entry, *line, workingTable, plan.problems, &units, &onlyTooLong, &codes);
        if (onlyTooLong || (fits && line->Moved())) {
            const int32_t problem = onlyTooLong ? static_cast<int32_t>(problemsBefore) : -1;
            units.resize(codes);
            plan.outgrown.push_back({entry.fileLine, line->offset, std::move(units), problem});
            continue;
        }
        if (!fits)
            continue;
        if (units == workingUnits)
            ++plan.stayed;
        else
            plan.writes.push_back({line->offset, std::move(units), codes});
    }
    return plan;
}

void ApplyImport(const ImportPlan& plan, RomImage& working)
{
    if (!plan.problems.empty())
        return;
    for (const LineWrite& write : plan.writes) {
        for (size_t i = 0; i < write.units.size(); ++i) {
            const size_t at = static_cast<size_t>(write.offset) + 2 * i;
            if (at + 1 >= static_cast<size_t>(RomImageSize))
                break;
            working.bytes[at] = static_cast<uint8_t>(write.units[i] & 0xFF);
            working.bytes[at + 1] = static_cast<uint8_t>(write.units[i] >> 8);
        }
    }
}
