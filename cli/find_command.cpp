// find: every string the string editor's Search and Find Next would show,
// or with --lines every script line that holds the text.
#include "cli/cli_io.h"
#include "editor/string_finds.h"
#include "translation/script_text.h"
#include "translation/search_text.h"
#include "translation/translation_entry.h"

// The most characters the dialog's find box gives the search.
constexpr size_t FindBoxCharacters = 79;

// The strings Search and Find Next show: OFFSET  LENGTH  TEXT.
static std::string Strings(const RomImage& image, const TextTable& table, const std::vector<UnitChoice>& search,
                           size_t* found)
{
    std::string out;
    const std::vector<ScriptStringExtent> strings = FindEveryStringOf(image, search);
    for (const ScriptStringExtent& string : strings) {
        out += FormatOffset(string.offset) + "  " + std::to_string(string.length) + "  " +
               UnitsToText(table, UnitsAt(image, string.offset, string.length)) + "\n";
    }
    *found = strings.size();
    return out;
}

// The lines `lines` prints that hold the search in `image`: OFFSET  page P line L  TEXT.
static std::string Lines(const RomImage& reference, const RomImage& image, const TextTable& table,
                         const std::vector<UnitChoice>& search, size_t* found)
{
    std::string out;
    *found = 0;
    for (const ScriptLine& line : ScriptLines(reference)) {
        const std::vector<uint16_t> units = LineUnits(image, line);
        if (!UnitsHold(units, search))
            continue;
        ++*found;
        out += FormatOffset(line.offset) + "  page " + std::to_string(line.page) + " line " +
               std::to_string(line.line) + "  " + UnitsToText(table, units) + "\n";
    }
    return out;
}

// TEXT in the fewest codes of the working image's table file: there is no
// dialog to mimic, so a character without an entry is an error, each named.
static bool TableSearch(const CommandContext& context, const std::string& text, std::vector<UnitChoice>* search)
{
    std::vector<uint16_t> units;
    std::vector<TextProblem> problems;
    if (!TextToUnits(context.WorkingTable(), text, &units, &problems)) {
        for (const TextProblem& problem : problems)
            ReportProblem("find: TEXT, character " + std::to_string(problem.column) + ": " + problem.message +
                          " in " + context.global.Get("--table"));
        return false;
    }
    if (units.size() > FindBoxCharacters) {
        ReportProblem("find: only the first " + std::to_string(FindBoxCharacters) + " codes are searched for");
        units.resize(FindBoxCharacters);
    }
    for (uint16_t unit : units)
        search->push_back({unit});
    return true;
}

// TEXT as the dialog searches it, a character each (and with `ignoreCase`
// its other case too): a character with no entry is warned about and searched
// for as a space. False after a usage error for text that is not UTF-8.
static bool CharacterSearch(const CommandContext& context, const TextTable& table, const std::string& text,
                            bool ignoreCase, std::vector<UnitChoice>* search)
{
    std::vector<TextProblem> problems;
    bool truncated = false;
    *search = SearchUnits(text, ignoreCase, FindBoxCharacters, &problems, &truncated, table);
    for (const TextProblem& problem : problems) {
        if (problem.message.find("UTF-8") != std::string::npos) {
            UsageError(context, "TEXT is not valid UTF-8 at character " + std::to_string(problem.column));
            return false;
        }
    }
    if (truncated)
        ReportProblem("find: only the first " + std::to_string(FindBoxCharacters) +
                      " characters are searched for, as the dialog does");
    for (const TextProblem& problem : problems)
        ReportProblem("find: " + problem.message + "; it is searched for as a space, as the dialog does");
    return true;
}

static int RunFind(const CommandContext& context)
{
    const std::string in = context.options.Get("--in", "working");
    if (in != "working" && in != "reference")
        return UsageError(context, "--in takes reference or working, not '" + in + "'");
    const std::string text = context.options.positionals[0];
    if (text.empty())
        return UsageError(context, "TEXT is empty");
    const bool ignoreCase = context.options.Has("--ignore-case") || context.options.Has("-i");
    // The working image is searched in its table file's codes where one is
    // given; with -i a letter at a time, through the table's one-letter entries.
    const bool throughTable = in == "working" && context.table;
    const TextTable& table = throughTable ? context.WorkingTable() : TextTable::Game();
    std::vector<UnitChoice> search;
    if (throughTable && !ignoreCase) {
        if (!TableSearch(context, text, &search))
            return ExitFailure;
    } else if (!CharacterSearch(context, table, text, ignoreCase, &search)) {
        return ExitUsage;
    }

    const bool byLine = context.options.Has("--lines");
    ImageHandle reference;
    if (byLine && !(reference = LoadImage(context.referencePath)))
        return ExitFailure;
    ImageHandle image = LoadImage(in == "working" ? context.workingPath : context.referencePath);
    if (!image)
        return ExitFailure;

    size_t found = 0;
    const std::string out =
        byLine ? Lines(*reference, *image, table, search, &found) : Strings(*image, table, search, &found);
    if (!EmitResult(context, out))
        return ExitFailure;
    if (found == 0) {
        ReportProblem(byLine ? "find: no line holds the text" : "find: Search String was not found");
        return ExitFailure;
    }
    return ExitSuccess;
}

const Command FindCommand = {
    "find",
    "the strings Search and Find Next show for TEXT, or the lines holding it",
    "find TEXT [-i] [--lines] [--in reference|working] [-o FILE]",
    "Every script string that the string editor's Search, then Find Next again and\n"
    "again, would show for TEXT, in that order: OFFSET  LENGTH  TEXT. The same\n"
    "matching rules as the dialog: case-sensitive, at most 79 characters, a match\n"
    "widened to its whole script string, the next search going on after it. A\n"
    "character of TEXT with no table entry is searched for as a space (with a\n"
    "warning). <XXXX> in TEXT matches the unit XXXX (hex), as import reads it.\n"
    "With --table, the working image is searched for TEXT in the fewest codes of\n"
    "the table (a character without an entry is then an error, exit 1; with -i a\n"
    "letter at a time, through the table's one-letter entries) and shown through\n"
    "it. Exits 1 when nothing is found.\n\n"
    "  -i, --ignore-case  a letter matches its other case too, wherever the table\n"
    "                   has both (e and E, and an accented letter such as é)\n"
    "  --lines          each line that lines prints whose text holds TEXT instead:\n"
    "                   OFFSET  page P line L  TEXT\n"
    "  --in IMAGE       search the working image (default) or the reference image\n"
    "  -o FILE          write to FILE (replaced whole) instead of stdout\n",
    {{"-i", OptionKind::Flag}, {"--ignore-case", OptionKind::Flag}, {"--lines", OptionKind::Flag},
     {"--in", OptionKind::Value}, {"-o", OptionKind::Value}},
    1,
    1,
    RunFind,
};
