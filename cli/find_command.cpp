// find: every string the string editor's Search and Find Next would show.
#include "cli/cli_io.h"
#include "cli/console_text.h"
#include "editor/string_finds.h"
#include "rom/char_table.h"
#include "translation/script_text.h"
#include "translation/translation_entry.h"
#include "translation/utf8.h"

#include <cstdio>

// The most characters the dialog's find box gives the search.
constexpr int32_t FindBoxCharacters = 79;

// TEXT as the dialog's Windows-1252 text: a character with no table entry is
// warned about, as the dialog would search for a space there.
static bool SearchText(const CommandContext& context, const std::string& text, std::string* search)
{
    int32_t column = 1;
    for (size_t at = 0; at < text.size(); ++column) {
        if (column > FindBoxCharacters) {
            ReportProblem("find: only the first " + std::to_string(FindBoxCharacters) +
                          " characters are searched for, as the dialog does");
            break;
        }
        char32_t codePoint = 0;
        const int length = DecodeUtf8At(text, at, &codePoint);
        if (length == 0) {
            UsageError(context, "TEXT is not valid UTF-8 at character " + std::to_string(column));
            return false;
        }
        std::string shown = text.substr(at, static_cast<size_t>(length));
        at += static_cast<size_t>(length);
        uint8_t byte = 0;
        if (!UnicodeToWindows1252(codePoint, &byte) || !HasRomCode(byte)) {
            ReportProblem("find: '" + shown + "' (character " + std::to_string(column) +
                          ") has no table entry; it is searched for as a space, as the dialog does");
            byte = ' ';
        }
        *search += static_cast<char>(byte);
    }
    return true;
}

// TEXT in the fewest codes of the working image's table file: there is no
// dialog to mimic, so a character without an entry is an error, each named.
static bool TablePattern(const CommandContext& context, const std::string& text, SearchPattern* pattern)
{
    std::vector<uint16_t> units;
    std::vector<TextProblem> problems;
    if (!TextToUnits(context.WorkingTable(), text, &units, &problems)) {
        for (const TextProblem& problem : problems)
            ReportProblem("find: TEXT, character " + std::to_string(problem.column) + ": " + problem.message +
                          " in " + context.global.Get("--table"));
        return false;
    }
    if (units.size() > static_cast<size_t>(FindBoxCharacters)) {
        ReportProblem("find: only the first " + std::to_string(FindBoxCharacters) + " codes are searched for");
        units.resize(FindBoxCharacters);
    }
    pattern->length = static_cast<int32_t>(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        pattern->bytes[2 * i] = static_cast<uint8_t>(units[i] & 0xFF);
        pattern->bytes[2 * i + 1] = static_cast<uint8_t>(units[i] >> 8);
    }
    return true;
}

static int RunFind(const CommandContext& context)
{
    const std::string in = context.options.Get("--in", "working");
    if (in != "working" && in != "reference")
        return UsageError(context, "--in takes reference or working, not '" + in + "'");
    const std::string text = ArgumentAsUtf8(context.options.positionals[0]);
    if (text.empty())
        return UsageError(context, "TEXT is empty");
    // The working image is searched in its table file's codes where one is given.
    const bool throughTable = in == "working" && context.table;
    const TextTable& table = throughTable ? context.WorkingTable() : TextTable::Game();
    SearchPattern pattern;
    if (throughTable) {
        if (!TablePattern(context, text, &pattern))
            return ExitFailure;
    } else {
        std::string search;
        if (!SearchText(context, text, &search))
            return ExitUsage;
        pattern = BuildSearchPattern(search.c_str());
    }
    ImageHandle image = LoadImage(in == "working" ? context.workingPath : context.referencePath);
    if (!image)
        return ExitFailure;

    const std::vector<ScriptStringExtent> found = FindEveryString(*image, pattern);
    std::string out;
    for (const ScriptStringExtent& string : found) {
        out += FormatOffset(string.offset) + "  " + std::to_string(string.length) + "  " +
               UnitsToText(table, UnitsAt(*image, string.offset, string.length)) + "\n";
    }
    if (!EmitResult(context, out))
        return ExitFailure;
    if (found.empty()) {
        ReportProblem("find: Search String was not found");
        return ExitFailure;
    }
    return ExitSuccess;
}

const Command FindCommand = {
    "find",
    "every string the string editor's Search and Find Next show for TEXT",
    "find TEXT [--in reference|working] [-o FILE]",
    "Every script string that the string editor's Search, then Find Next again and\n"
    "again, would show for TEXT, in that order: OFFSET  LENGTH  TEXT. The same\n"
    "matching rules as the dialog: case-sensitive, at most 79 characters, a match\n"
    "widened to its whole script string, the next search going on after it. A\n"
    "character of TEXT with no table entry is searched for as a space (with a\n"
    "warning). With --table, the working image is searched for TEXT in the fewest\n"
    "codes of the table (a character without an entry is then an error, exit 1) and\n"
    "shown through it. Exits 1 when nothing is found.\n\n"
    "  --in IMAGE       search the working image (default) or the reference image\n"
    "  -o FILE          write to FILE (replaced whole) instead of stdout\n",
    {{"--in", OptionKind::Value}, {"-o", OptionKind::Value}},
    1,
    1,
    RunFind,
};
