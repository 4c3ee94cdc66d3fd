/*
 * Checks translation entries against the script lines and turns them into a plan of unit writes,
 * then carries that plan out on the working image. PlanImport changes neither image: an entry ends
 * as a problem, as a count of entries left alone, or as a write. ApplyImport does nothing while
 * the plan holds a problem, so one bad entry holds back the whole import. The lines must be sorted
 * by offset, because entries find theirs by binary search.
 */
#include "editor/translation_import.h"

#include "translation/script_text.h"

#include <algorithm>

// The line of `lines` (in script order) that starts at `offset`, or nullptr.
static const ScriptLine* LineAt(const std::vector<ScriptLine>& lines, int32_t offset)
{
    auto found = std::lower_bound(lines.begin(), lines.end(), offset,
                                  [](const ScriptLine& line, int32_t at) { return line.offset < at; });
    // The search gives the first line at or after the offset, so an offset inside a line must be
    // refused here: with lines at 0x100 and 0x120, 0x110 finds the second.
    return found != lines.end() && found->offset == offset ? &*found : nullptr;
}

static std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// The units `entry` writes over `line`, or false after adding its problems.
static bool TranslationUnits(const TranslationEntry& entry, const ScriptLine& line,
                             std::vector<ImportProblem>& problems, std::vector<uint16_t>* units)
{
    std::vector<TextProblem> textProblems;
    const bool readable = TextToUnits(entry.translation, units, &textProblems);
    for (const TextProblem& problem : textProblems)
        problems.push_back({entry.fileLine, FormatOffset(entry.offset) + ": translation, column " +
                                                std::to_string(problem.column) + ": " + problem.message});
    const size_t length = static_cast<size_t>(line.length);
    if (readable && units->size() > length) {
        const size_t over = units->size() - length;
        problems.push_back({entry.fileLine, FormatOffset(entry.offset) + ": the translation is " +
                                                std::to_string(over) + (over == 1 ? " character" : " characters") +
                                                " too long (" + std::to_string(units->size()) +
                                                "; the line holds " + std::to_string(length) + ")"});
        return false;
    }
    // A shorter translation is filled with zero units, so the write covers the whole line and no
    // tail of the older text stays: 7 units on a line of 10 get three zeros.
    units->resize(length, 0);
    return readable;
}

ImportPlan PlanImport(const RomImage& reference, const RomImage& working, const std::vector<ScriptLine>& lines,
                      const std::vector<TranslationEntry>& entries, const ScriptRange& range)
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
        // The range is half open: an entry at `to` itself is outside.
        if (entry.offset < range.from || entry.offset >= range.to) {
            ++plan.outside;
            continue;
        }
        // A fuzzy entry may have come this far without a line. It must leave the loop here, since
        // the code below dereferences `line`.
        if (entry.fuzzy) {
            ++plan.skipped;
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
        // An empty translation keeps what the working image holds, even where that differs from
        // the reference.
        if (entry.translation.empty()) {
            ++plan.stayed;
            continue;
        }
        std::vector<uint16_t> units;
        if (!TranslationUnits(entry, *line, plan.problems, &units))
            continue;
        // The comparison is with the working image, not the reference, so a translation equal to
        // the reference text still puts back a line that was changed.
        if (units == LineUnits(working, *line))
            ++plan.stayed;
        else
            plan.writes.push_back({line->offset, std::move(units)});
    }
    return plan;
}

void ApplyImport(const ImportPlan& plan, RomImage& working)
{
    if (!plan.problems.empty())
        return;
    for (const LineWrite& write : plan.writes) {
        for (size_t i = 0; i < write.units.size(); ++i) {
            // Each unit takes two bytes, low byte first: 0x0141 at offset 0x200 puts 0x41 there
            // and 0x01 at 0x201.
            const size_t at = static_cast<size_t>(write.offset) + 2 * i;
            if (at + 1 >= static_cast<size_t>(RomImageSize))
                break;
            working.bytes[at] = static_cast<uint8_t>(write.units[i] & 0xFF);
            working.bytes[at + 1] = static_cast<uint8_t>(write.units[i] >> 8);
        }
    }
}
