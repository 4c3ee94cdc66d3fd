// lines: the script view's lines as text, one per line, after their offsets.
#include "cli/cli_io.h"
#include "cli/shared_options.h"
#include "cli/table_hint.h"
#include "cli/script_messages.h"
#include "translation/script_text.h"
#include "translation/translation_entry.h"

static int RunLines(const CommandContext& context)
{
    const ByteSpan& range = context.range;
    ImageHandle reference = LoadImage(context.referencePath);
    if (!reference)
        return ExitFailure;
    ImageHandle working;
    const bool showWorking = context.options.Has("--working");
    // The working image is loaded only when asked for. Otherwise its handle stays empty, so each
    // later use of it must stay behind showWorking.
    if (showWorking && !(working = LoadImage(context.workingPath)))
        return ExitFailure;
    if (showWorking)
        HintMissingTable(context, *reference, *working);

    // The reference is read through the game's own table even when --table is given; that table
    // serves the working text alone.
    const TextTable& table = showWorking ? context.WorkingTable() : TextTable::Game();
    // The working text of a moved line is read where the pointers now lead.
    const std::vector<ScriptLine> lines =
        showWorking ? LinesInRange(ReadScript(context, *reference, *working).lines, range) : ScriptLines(*reference, range);
    std::string out;
    for (const ScriptLine& line : lines) {
        out += FormatOffset(line.offset);
        // A line of no length gets neither the two spaces nor a text, so no blanks trail its
        // offset.
        if (line.length > 0) {
            out += "  ";
            // The same line serves both images; only the source of its units and the table differ.
            out += UnitsToText(table, showWorking ? WorkingLineUnits(*working, line) : LineUnits(*reference, line));
        }
        out += '\n';
    }
    // Everything is gathered first and emitted once, and a failure to emit becomes the exit code.
    return EmitResult(context, out) ? ExitSuccess : ExitFailure;
}

// Here --working is a flag that picks which text is printed; the image's path comes from the
// context.
const Command LinesCommand = {
    "lines",
    "the script view's lines as text: OFFSET  TEXT",
    "",
    "One line per script line as the window lays them out, page after page for every\n"
    "page the window can reach: the offset as the window prints it (7 hex digits), two\n"
    "spaces and the line's text (UTF-8; a unit that is no character is written <XXXX>).\n"
    "Lines without characters print the offset alone. Lines are always judged in the\n"
    "reference image.\n",
    Options({{"--working", OptionKind::Flag, nullptr,
              "the working image's text over the same lines (through the\n"
              "--table file, if given; a moved message's lines where its\n"
              "pointers now lead, through the --table file's end units)"}},
            RangeOptions, OutputOption),
    0,
    0,
    RunLines,
};
