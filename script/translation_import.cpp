#include "script/translation_import.h"

#include "script/translation_export.h"
#include "translation/script_text.h"
#include "translation/unicode_forms.h"

#include <algorithm>
#include <map>
#include <set>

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

// Whether the file's reference text is the image's, or what a spreadsheet
// makes of it: its leading apostrophe (the mark of a text cell) taken, its
// trailing spaces trimmed.
static bool SameReference(const std::string& inFile, const std::string& inImage)
{
    if (inFile == inImage)
        return true;
    std::string_view image = inImage;
    if (!image.empty() && image.front() == '\'')
        image.remove_prefix(1);
    const std::string_view file = inFile;
    return file == image || WithoutTrailingSpaces(file) == WithoutTrailingSpaces(image) ||
           WithoutTrailingSpaces(file) == WithoutTrailingSpaces(inImage);
}

// Whether two texts of a line read alike: in NFC, trailing spaces aside.
static bool ReadAlike(const std::string& a, const std::string& b)
{
    return WithoutTrailingSpaces(ToNfc(a)) == WithoutTrailingSpaces(ToNfc(b));
}

static std::string Counted(size_t count, const char* unit)
{
    return std::to_string(count) + " " + unit + (count == 1 ? "" : "s");
}

EncodedTranslation EncodeTranslation(const TextTable& table, std::string_view translation)
{
    EncodedTranslation encoded;
    TextToUnits(table, translation, &encoded.units, &encoded.faults);
    return encoded;
}

// False after adding its problem to `plan` when entry `index` holds more
// bytes than `line` could hold in any encoding: such a text is refused
// before NFC, the encoder or a comparison spend time and memory on it, and
// is over by at least what its bytes need at the most bytes a code can take.
static bool FitsSomeEncoding(const std::vector<TranslationEntry>& entries, size_t index, const ScriptLine& line,
                             const TextTable& table, ImportPlan& plan)
{
    const TranslationEntry& entry = entries[index];
    const size_t length = static_cast<size_t>(line.length);
    const size_t most = MostTextBytes(table, length);
    if (entry.translation.size() <= most)
        return true;
    plan.problems.push_back({entry.fileLine, FormatOffset(entry.offset) + ": the translation is too long in any "
                                                 "encoding (" + Counted(entry.translation.size(), "byte") +
                                                 "; the line holds " + std::to_string(length) + " codes, at most " +
                                                 Counted(most, "byte") + ")"});
    const size_t perCode = length > 0 ? most / length : 1;
    const size_t leastCodes = (entry.translation.size() + perCode - 1) / perCode;
    plan.unfit.push_back({index, entry.offset, line.length, static_cast<int32_t>(leastCodes - length), {}});
    return false;
}

// The units entry `index` writes over `line` through `table`, or false after
// adding its problems to `plan`: every character without an entry, then the
// length, each such character counted as one code. `codeCount` is the
// encoding's own length, before padding; a text whose only fault is its
// length (`onlyTooLong`) still leaves its units, for a move to take.
static bool TranslationUnits(const std::vector<TranslationEntry>& entries, size_t index, const ScriptLine& line,
                             const TextTable& table, std::string_view tableName, ImportPlan& plan,
                             std::vector<uint16_t>* units, bool* onlyTooLong, size_t* codeCount)
{
    const TranslationEntry& entry = entries[index];
    std::vector<FileProblem>& problems = plan.problems;
    const size_t length = static_cast<size_t>(line.length);
    EncodedTranslation encoded = EncodeTranslation(table, entry.translation);
    const std::vector<TextProblem>& textProblems = encoded.faults;
    for (const TextProblem& problem : textProblems)
        problems.push_back({entry.fileLine, FormatOffset(entry.offset) + ": translation, column " +
                                                std::to_string(problem.column) + ": " + problem.message});
    // With the game's table every code is one character; a table file's
    // code may stand for several.
    const char* unit = table.IsGame() ? "character" : "code";
    const size_t codes = encoded.Codes();
    const int32_t over = encoded.OverBy(line.length);
    *codeCount = encoded.units.size();
    *onlyTooLong = over > 0 && textProblems.empty();
    if (over > 0)
        problems.push_back({entry.fileLine, FormatOffset(entry.offset) + ": the translation is " +
                                                Counted(static_cast<size_t>(over), unit) + " too long (" +
                                                Counted(codes, unit) + "; the line holds " +
                                                std::to_string(length) + ")"});
    if (over > 0 || !textProblems.empty()) {
        plan.unfit.push_back({index, entry.offset, line.length, over, encoded.faults});
        *units = std::move(encoded.units);
        return false;
    }
    if (codes < length && !table.HasSpace()) {
        problems.push_back({entry.fileLine, FormatOffset(entry.offset) + ": the translation is " +
                                                Counted(codes, unit) + " and the line holds " +
                                                std::to_string(length) + ", but " + std::string(tableName) +
                                                " has no entry whose text is one space to pad it with"
                                                " (add one, such as 0000= , or fill the line)"});
        return false;
    }
    *units = std::move(encoded.units);
    units->resize(length, table.SpaceCode());
    return true;
}

ImportPlan PlanImport(const RomImage& reference, const RomImage& working, const std::vector<ScriptLine>& lines,
                      const std::vector<TranslationEntry>& entries, const TextTable& workingTable,
                      const ScriptRange& range, const std::unordered_map<int32_t, std::string>& madeFrom,
                      bool takeFile, std::string_view tableName)
{
    ImportPlan plan;
    for (size_t index = 0; index < entries.size(); ++index) {
        const TranslationEntry& entry = entries[index];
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
        if (!SameReference(entry.reference, referenceText)) {
            plan.problems.push_back({entry.fileLine, FormatOffset(entry.offset) + ": the reference text " +
                                                         Quoted(entry.reference) + " is not the image's " +
                                                         Quoted(referenceText) +
                                                         ", which was expected: the file was made from other "
                                                         "images, or a spreadsheet changed the text"});
            continue;
        }
        if (!FitsSomeEncoding(entries, index, *line, workingTable, plan))
            continue;
        if (const auto record = madeFrom.find(entry.offset); record != madeFrom.end()) {
            const auto now = [&] { return ExportedWorkingText(reference, working, *line, workingTable); };
            if (ReadAlike(entry.translation, record->second)) {
                // The file's text is the one it was made from: nothing of its own.
                const bool imageDiffers = !entry.translation.empty() && !ReadAlike(now(), entry.translation);
                if (!imageDiffers || !takeFile) {
                    ++plan.stayed;
                    plan.keptImage += imageDiffers ? 1 : 0;
                    continue;
                }
            } else if (const std::string image = now();
                       !takeFile && !ReadAlike(image, record->second) && !ReadAlike(image, entry.translation)) {
                plan.problems.push_back({entry.fileLine, FormatOffset(entry.offset) +
                                                             ": the line changed both in the file and in the image "
                                                             "since the file was made: the file has " +
                                                             Quoted(entry.translation) + ", the image now " +
                                                             Quoted(image) + ", both from " + Quoted(record->second) +
                                                             " (--take-file writes the file's text)"});
                continue;
            }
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
        const bool fits =
            TranslationUnits(entries, index, *line, workingTable, tableName, plan, &units, &onlyTooLong, &codes);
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

std::vector<MissingLetter> MissingLetters(const ImportPlan& plan)
{
    std::map<char32_t, int32_t> linesOf;
    for (const UnfitTranslation& unfit : plan.unfit) {
        std::set<char32_t> seen; // each letter counts once per line
        for (const TextProblem& fault : unfit.faults)
            if (fault.letter != 0 && seen.insert(fault.letter).second)
                ++linesOf[fault.letter];
    }
    std::vector<MissingLetter> letters;
    for (const auto& [letter, lines] : linesOf)
        letters.push_back({letter, lines});
    std::stable_sort(letters.begin(), letters.end(),
                     [](const MissingLetter& a, const MissingLetter& b) { return a.lines > b.lines; });
    return letters;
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
