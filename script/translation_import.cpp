#include "script/translation_import.h"

#include "rom/byte_order.h"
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
    ImportProblem problem{ImportFault::TooManyBytes, entry.fileLine, entry.offset};
    problem.count = static_cast<int32_t>(entry.translation.size());
    problem.lineLength = line.length;
    problem.most = static_cast<int32_t>(most);
    plan.problems.push_back(std::move(problem));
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
                             const TextTable& table, ImportPlan& plan,
                             std::vector<uint16_t>* units, bool* onlyTooLong, size_t* codeCount)
{
    const TranslationEntry& entry = entries[index];
    std::vector<ImportProblem>& problems = plan.problems;
    const size_t length = static_cast<size_t>(line.length);
    EncodedTranslation encoded = EncodeTranslation(table, entry.translation);
    const std::vector<TextProblem>& textProblems = encoded.faults;
    for (const TextProblem& fault : textProblems) {
        ImportProblem problem{ImportFault::NoEntry, entry.fileLine, entry.offset};
        problem.column = static_cast<int32_t>(fault.column);
        problem.what = fault.message;
        problems.push_back(std::move(problem));
    }
    // With the game's table every code is one character; a table file's
    // code may stand for several.
    const size_t codes = encoded.Codes();
    ImportProblem counted{ImportFault::TooLong, entry.fileLine, entry.offset};
    counted.codes = !table.IsGame();
    counted.count = static_cast<int32_t>(codes);
    counted.lineLength = line.length;
    const int32_t over = encoded.OverBy(line.length);
    *codeCount = encoded.units.size();
    *onlyTooLong = over > 0 && textProblems.empty();
    if (over > 0) {
        counted.over = over;
        problems.push_back(counted);
    }
    if (over > 0 || !textProblems.empty()) {
        plan.unfit.push_back({index, entry.offset, line.length, over, encoded.faults});
        *units = std::move(encoded.units);
        return false;
    }
    if (codes < length && !table.HasSpace()) {
        counted.fault = ImportFault::NoSpaceToPad;
        problems.push_back(std::move(counted));
        return false;
    }
    *units = std::move(encoded.units);
    units->resize(length, table.SpaceCode());
    return true;
}

ImportPlan PlanImport(const RomImage& reference, const RomImage& working, const std::vector<ScriptLine>& lines,
                      const std::vector<TranslationEntry>& entries, const TextTable& workingTable,
                      const ByteSpan& range, const std::unordered_map<int32_t, std::string>& madeFrom,
                      bool takeFile)
{
    ImportPlan plan;
    for (size_t index = 0; index < entries.size(); ++index) {
        const TranslationEntry& entry = entries[index];
        const ScriptLine* line = LineAt(lines, entry.offset);
        // An offset that is no line at all is an error even outside the
        // range: the whole file then comes from other images.
        if (line == nullptr && !entry.fuzzy) {
            plan.problems.push_back({ImportFault::NotALine, entry.fileLine, entry.offset});
            continue;
        }
        if (!range.Holds(entry.offset)) {
            ++plan.outside;
            continue;
        }
        if (entry.fuzzy) {
            plan.skippedLines.push_back(entry.fileLine);
            continue;
        }
        const std::string referenceText = UnitsToText(LineUnits(reference, *line));
        if (!SameReference(entry.reference, referenceText)) {
            ImportProblem problem{ImportFault::OtherReference, entry.fileLine, entry.offset};
            problem.fileText = entry.reference;
            problem.imageText = referenceText;
            plan.problems.push_back(std::move(problem));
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
                ImportProblem problem{ImportFault::ChangedOnBothSides, entry.fileLine, entry.offset};
                problem.fileText = entry.translation;
                problem.imageText = image;
                problem.recordText = record->second;
                plan.problems.push_back(std::move(problem));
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
            TranslationUnits(entries, index, *line, workingTable, plan, &units, &onlyTooLong, &codes);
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
            Store16LE(working.bytes + at, write.units[i]);
        }
    }
}
