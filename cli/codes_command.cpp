// codes: each character code, its text in the game's and the working table,
// how many times the lines show it, and which codes nothing uses.
#include "cli/code_uses_input.h"
#include "cli/shared_options.h"

#include <algorithm>
#include <cstdio>

// A code's text as the rows show it: in double quotes (a space or a group's
// trailing space stays visible), '"' and '\' escaped; "-" for no entry.
static std::string Shown(const std::string* text)
{
    // The bare hyphen cannot be mistaken for a text, because texts are quoted: a text of one
    // hyphen shows with quotes around it.
    if (text == nullptr)
        return "-";
    std::string shown = "\"";
    for (char c : *text) {
        if (c == '"' || c == '\\')
            shown += '\\';
        shown += c;
    }
    return shown + "\"";
}

// Characters, not bytes: columns of UTF-8 text line up by this.
static size_t Width(const std::string& text)
{
    // A UTF-8 continuation byte has 10 as its top bits and adds nothing, so each character counts
    // once, by its first byte: é is C3 A9, where C3 adds 1 and A9 adds 0.
    size_t width = 0;
    for (char c : text)
        width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return width;
}

static std::string Padded(const std::string& text, size_t width)
{
    // The comparison comes before the subtraction because both sizes are unsigned: a text wider
    // than the column would otherwise ask for a huge number of spaces.
    return text + std::string(width > Width(text) ? width - Width(text) : 0, ' ');
}

// Goes over the codes twice: once to find the two column widths, once to write the rows with the
// spare codes marked.
static int RunCodes(const CommandContext& context)
{
    const std::string path = context.options.positionals.empty() ? "" : context.options.positionals[0];
    // Comes before the inputs are read, so a refused output path ends the command with nothing
    // loaded or written.
    if (context.options.Has("-o") && !path.empty() && !OutputIsNoInput(context, context.options.Get("-o"), {path}))
        return ExitFailure;
    CodeUsesInput input;
    if (const int status = ReadCodeUsesInput(context, path, &input); status != ExitSuccess)
        return status;
    const TextTable& game = TextTable::Game();
    const TextTable& working = context.WorkingTable();
    // Measured on the text as Shown returns it, since quotes and escapes take columns too: a lone
    // double quote becomes four characters.
    size_t gameWidth = 0, workingWidth = 0;
    for (uint16_t code = 0; code < CharTableSize; ++code) {
        gameWidth = std::max(gameWidth, Width(Shown(game.TextOf(code))));
        workingWidth = std::max(workingWidth, Width(Shown(working.TextOf(code))));
    }
    const std::vector<uint16_t> spare = SpareCodes(input.uses, working);
    std::string out;
    std::string spareList;
    for (uint16_t code = 0; code < CharTableSize; ++code) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(code));
        // The row's mark and the list on stderr both follow this one test, so they name the same
        // codes in the same order.
        const bool isSpare = std::find(spare.begin(), spare.end(), code) != spare.end();
        out += std::string(hex) + "  " + Padded(Shown(game.TextOf(code)), gameWidth) + "  " +
               Padded(Shown(working.TextOf(code)), workingWidth) + "  " + std::to_string(input.uses[code]) +
               (isSpare ? "  spare" : "") + "\n";
        if (isSpare)
            spareList += " " + std::string(hex);
    }
    // The rows must be out before the summary is reported; if writing them fails, no count is
    // printed.
    if (!EmitResult(context, out))
        return ExitFailure;
    // Each entry of the list brings its own leading space, so it follows the colon directly: spare
    // codes 3A and 3F end the count with ": 3A 3F". With none spare the colon goes too.
    ReportProblem("codes: " + CountOf(spare.size(), "spare code", "spare codes") + " of " +
                  std::to_string(CharTableSize) + (spare.empty() ? "" : ":" + spareList) +
                  (path.empty() ? " (the working image's lines)" : " (" + path + " imported)"));
    return ExitSuccess;
}

// The limits of 0 and 1 arguments make the file optional, which is why RunCodes tests for an empty
// list before taking the first one.
const Command CodesCommand = {
    "codes",
    "each character code, its texts and uses, and the codes nothing uses",
    "[FILE.po|FILE.csv]",
    "Prints a row per character code 0 to 5C: CC  GAME  WORKING  USES, the code in\n"
    "two hex digits, its text in the game's table and in the working table (--table;\n"
    "without it the game's), in double quotes (- for no entry), and how many times\n"
    "the lines to translate will show it: a line's translation where the file gives\n"
    "one (not fuzzy, not empty; encoded as import encodes it, padding included), else\n"
    "either image's text, each code as often as the image showing it more. The lines\n"
    "are the project's script ranges, whatever part of them the file holds; without\n"
    "them the range (--from, --to: where the script ends, lines past it being taken\n"
    "for something other than text). A row nothing uses ends in 'spare': its glyph\n"
    "can be redrawn for a letter or a letter group (see plan); the table's space,\n"
    "which pads shorter lines, never is. The count of spare codes goes to stderr.\n",
    Options({}, TranslationFormatOption, RangeOptions, OutputOption),
    0,
    1,
    RunCodes,
};
