// find: every string the string editor's Search and Find Next would show,
// or with --lines every script line that holds the text.
#include "cli/cli_io.h"
#include "cli/shared_options.h"
#include "cli/console_text.h"
#include "cli/project_settings.h"
#include "cli/table_hint.h"
#include "editor/string_finds.h"
#include "rom/script_scan.h"
#include "translation/script_text.h"
#include "translation/search_text.h"
#include "translation/translation_entry.h"

// The most characters the dialog's find box gives the search.
constexpr size_t FindBoxCharacters = 79;

// Whether a string or line starting at `offset` is shown: inside the range
// given and the project's script. The search itself runs over the whole
// image, as the dialog's does, so a string is found as it is there.
static bool Shown(const CommandContext& context, const ByteSpan& range, int32_t offset)
{
    return range.Holds(offset) && OffsetInScript(context, offset);
}

// The strings Search and Find Next show: OFFSET  LENGTH  TEXT.
static std::string Strings(const CommandContext& context, const ByteSpan& range, const RomImage& image,
                           const TextTable& table, const std::vector<UnitChoice>& search, size_t* found)
{
    std::string out;
    *found = 0;
    for (const ScriptStringExtent& string : FindEveryStringOf(image, search)) {
        if (!Shown(context, range, string.offset))
            continue;
        ++*found;
        out += FormatOffset(string.offset) + "  " + std::to_string(string.length) + "  " +
               UnitsToText(table, UnitsAt(image, string.offset, string.length)) + "\n";
    }
    return out;
}

// The lines `lines` prints that hold the search in `image`: OFFSET  page P line L  TEXT.
static std::string Lines(const CommandContext& context, const ByteSpan& range, const RomImage& reference,
                         const RomImage& image, const TextTable& table, const std::vector<UnitChoice>& search,
                         size_t* found)
{
    std::string out;
    *found = 0;
    for (const ScriptLine& line : InScript(context, ScriptLines(reference, range))) {
        const std::vector<uint16_t> units = LineUnits(image, line);
        if (!UnitsHold(units, search))
            continue;
        ++*found;
        out += FormatOffset(line.offset) + "  page " + std::to_string(line.page) + " line " +
               std::to_string(line.line) + "  " + UnitsToText(table, units) + "\n";
    }
    return out;
}

// The strings Search would show for a search by text: each match widened to
// the character units around it, the next search going on after that.
static std::string TextStrings(const CommandContext& context, const ByteSpan& range, const RomImage& image,
                               const TextTable& table, const TextSearch& search, size_t* found)
{
    const std::vector<uint16_t> units = UnitsAt(image, 0, RomImageSize / 2);
    UnitText read;
    read.text.reserve(units.size() * 2);
    read.starts.reserve(units.size());
    read.tokens.reserve(units.size());
    search.Read(units.data(), units.size(), &read);
    std::string out;
    *found = 0;
    size_t first, last;
    for (size_t from = 0; search.Find(read, from, &first, &last);) {
        const int32_t begin = FindStringStart(image, static_cast<int32_t>(2 * first));
        const int32_t end = FindStringEnd(image, static_cast<int32_t>(2 * last));
        from = static_cast<size_t>(end / 2);
        if (!Shown(context, range, begin))
            continue;
        ++*found;
        out += FormatOffset(begin) + "  " + std::to_string((end - begin) / 2) + "  " +
               UnitsToText(table, UnitsAt(image, begin, (end - begin) / 2)) + "\n";
    }
    return out;
}

// The lines holding the text of a search by text, as Lines prints them.
static std::string TextLines(const CommandContext& context, const ByteSpan& range, const RomImage& reference,
                             const RomImage& image, const TextTable& table, const TextSearch& search,
                             size_t* found)
{
    std::string out;
    *found = 0;
    for (const ScriptLine& line : InScript(context, ScriptLines(reference, range))) {
        const std::vector<uint16_t> units = LineUnits(image, line);
        if (!search.Holds(units))
            continue;
        ++*found;
        out += FormatOffset(line.offset) + "  page " + std::to_string(line.page) + " line " +
               std::to_string(line.line) + "  " + UnitsToText(table, units) + "\n";
    }
    return out;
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
    const ByteSpan& range = context.range;
    const std::string text = context.options.positionals[0];
    if (text.empty())
        return UsageError(context, "TEXT is empty");
    const bool ignoreCase = context.options.Has("--ignore-case");
    // Through a table file the working image is searched by what its text
    // says, whichever codes spell it; otherwise as the dialog searches.
    const bool throughTable = in == "working" && context.table;
    const TextTable& table = throughTable ? context.WorkingTable() : TextTable::Game();
    std::vector<UnitChoice> search;
    if (!throughTable && !CharacterSearch(context, table, text, ignoreCase, &search))
        return ExitUsage;
    const TextSearch textSearch(table, text, ignoreCase);
    if (throughTable) {
        // A character no code's text holds can match nowhere.
        const std::vector<TextProblem> problems = textSearch.CharactersWithoutCode();
        for (const TextProblem& problem : problems)
            ReportProblem("find: TEXT, character " + std::to_string(problem.column) + ": " + problem.message +
                          " in " + context.global.Get("--table"));
        if (!problems.empty())
            return ExitFailure;
    }

    const bool byLine = context.options.Has("--lines");
    ImageHandle reference;
    if ((byLine || in == "working") && !(reference = LoadImage(context.referencePath)))
        return ExitFailure;
    ImageHandle image = LoadImage(in == "working" ? context.workingPath : context.referencePath);
    if (!image)
        return ExitFailure;
    if (in == "working")
        HintMissingTable(context, *reference, *image);

    size_t found = 0;
    std::string out;
    if (throughTable)
        out = byLine ? TextLines(context, range, *reference, *image, table, textSearch, &found)
                     : TextStrings(context, range, *image, table, textSearch, &found);
    else
        out = byLine ? Lines(context, range, *reference, *image, table, search, &found)
                     : Strings(context, range, *image, table, search, &found);
    if (!EmitResult(context, out))
        return ExitFailure;
    if (found == 0) {
        const bool ranged = range != WholeImage;
        ReportProblem(byLine ? std::string("find: no line holds the text") + (ranged ? " in the range" : "")
                             : std::string("find: Search String was not found") + (ranged ? " in the range" : ""));
        return ExitFailure;
    }
    return ExitSuccess;
}

const Command FindCommand = {
    "find",
    "the strings Search and Find Next show for TEXT, or the lines holding it",
    "TEXT",
    "Every script string that the string editor's Search, then Find Next again and\n"
    "again, would show for TEXT, in that order: OFFSET  LENGTH  TEXT. The same\n"
    "matching rules as the dialog: case-sensitive, at most 79 characters, a match\n"
    "widened to its whole script string, the next search going on after it. A\n"
    "character of TEXT with no table entry is searched for as a space (with a\n"
    "warning). <XXXX> in TEXT matches the unit XXXX (hex), as import reads it.\n"
    "With --table, the working image is searched for what its text says through\n"
    "the table, whichever codes spell it (a code of several letters matches any\n"
    "part of them; with -i either case of each letter), as a whole (no limit of\n"
    "characters), and shown through it. With a range, only the strings (or lines)\n"
    "starting in it are shown; the search still runs as the dialog's does, over\n"
    "the whole image. Exits 1 when nothing is found.\n",
    Options({{"--ignore-case", OptionKind::Flag, nullptr,
              "a letter matches its other case too, wherever the table\n"
              "has both (e and E, and an accented letter such as é)",
              "-i"},
             {"--lines", OptionKind::Flag, nullptr,
              "each line that lines prints whose text holds TEXT instead:\n"
              "OFFSET  page P line L  TEXT"},
             {"--in", OptionKind::Value, "IMAGE", "search the working image (default) or the reference image"}},
            RangeOptions, OutputOption),
    1,
    1,
    RunFind,
};
