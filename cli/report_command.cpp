// report: a proof sheet of the translation as one HTML file, the lines drawn
// in each image's own font.
#include "cli/cli_io.h"
#include "cli/shared_options.h"
#include "cli/console_text.h"
#include "cli/project_settings.h"
#include "cli/table_hint.h"
#include "cli/script_input.h"
#include "report/report_content.h"
#include "report/report_html.h"
#include "script/translatable_lines.h"

#include "kestovar_version.h"

// Fills one ReportContent in steps (file descriptions, rows, boxes) and turns it into HTML only at
// the end.
static int RunReport(const CommandContext& context)
{
    // Read without a size check, so the command must not run without its FILE argument.
    const std::string& path = context.options.positionals[0];
    std::string error;
    // Tested before anything is loaded, because the output is replaced whole and would destroy an
    // input given as FILE by mistake.
    if (!OutputIsNoInput(context, path))
        return ExitFailure;
    ScriptInput input;
    if (!ReadScriptInput(context, &input))
        return ExitFailure;
    // Both references point into images that `input` holds, so `input` has to live until the
    // report is gathered.
    const RomImage& reference = *input.reference;
    const RomImage& working = *input.working;

    ReportContent content;
    // Uses the file states recorded while loading, so the files are not looked up again here.
    content.reference = DescribeFile(context.referencePath, input.referenceRead);
    content.working = DescribeFile(context.workingPath, input.workingRead);
    content.generator = std::string(ProgramName) + " " + KESTOVAR_VERSION;
    content.allLines = context.options.Has("--all");
    // The table is named in the report only when one is in effect for this run.
    if (context.table)
        content.table = context.global.Get("--table");
    HintMissingTable(context, reference, working);
    const std::vector<ScriptLine>& lines = input.lines;
    // Gets the chosen lines and, apart from them, those among them that are to be translated.
    if (!GatherReport(reference, working, lines, TranslatableLines(reference, lines), context.WorkingTable(),
                      &content, &error)) {
        ReportProblemAt(path, 0, error);
        return ExitFailure;
    }
    // Gets every line of the script, not just the chosen ones: the messages were followed over the
    // full list, and one may cross the edge of the range.
    GatherBoxes(reference, working, input.script.lines, input.script.messages.messages, context.WorkingTable(),
                context.box, &content);
    // The only write to FILE, so a failure in any earlier step leaves an existing report as it
    // was.
    return WriteOutputFile(path, WriteReportHtml(content)) ? ExitSuccess : ExitFailure;
}

// With the box used as the example in the help, a message of 12 rows has its last 2 marked as past
// the box.
const Command ReportCommand = {
    "report",
    "a proof sheet: the changed lines drawn in the game's font, as one HTML file",
    "FILE.html",
    "Writes one self-contained HTML file (no script, nothing loaded from elsewhere)\n"
    "for proofreading in a browser or on paper: both image files with their sizes and\n"
    "CRC32s, the totals of diff --stat and a chart of them, then a row per line that\n"
    "diff prints (linked as FILE.html#L0094460) with its offset, page, line, the codes\n"
    "its working text takes of its length, both texts, and both lines drawn as the\n"
    "window draws them from each image's own glyph sheet; lines holding a unit that is\n"
    "no character are marked. Last, every glyph the working image redrew, beside the\n"
    "reference's. With --table the working text is read through the table, as diff\n"
    "reads it. FILE is replaced whole.\n"
    "With the project's box (box = { cells = 30, rows = 10 }), each changed message\n"
    "is drawn as the box shows it, row under row, the rows past the box marked; a\n"
    "line whose message overflows the box, or whose row ends inside a word, is\n"
    "marked in the table, and the summary counts them.\n",
    Options({{"--all", OptionKind::Flag, nullptr, "a row for every line that lines prints, changed or not"}},
            RangeOptions),
    1,
    1,
    RunReport,
};
