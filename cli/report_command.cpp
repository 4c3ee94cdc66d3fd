// report: a proof sheet of the translation as one HTML file, the lines drawn
// in each image's own font.
#include "cli/cli_io.h"
#include "cli/console_text.h"
#include "cli/project_settings.h"
#include "cli/table_hint.h"
#include "cli/script_messages.h"
#include "report/report_content.h"
#include "report/report_html.h"
#include "script/translatable_lines.h"

#include "kestovar_version.h"

static int RunReport(const CommandContext& context)
{
    const std::string& path = context.options.positionals[0];
    ByteSpan range;
    std::string error;
    if (!ResolveRange(context, &range, &error))
        return UsageError(context, error);
    if (!OutputIsNoInput(context, path))
        return ExitFailure;
    ImageHandle reference, working;
    FileState referenceRead, workingRead;
    if (!LoadBothImages(context, &reference, &working, &workingRead, &referenceRead))
        return ExitFailure;

    ReportContent content;
    content.reference = DescribeFile(context.referencePath, referenceRead);
    content.working = DescribeFile(context.workingPath, workingRead);
    content.generator = std::string(ProgramName) + " " + KESTOVAR_VERSION;
    content.allLines = context.options.Has("--all");
    if (context.table)
        content.table = context.global.Get("--table");
    HintMissingTable(context, *reference, *working);
    const std::vector<ScriptLine> lines =
        InScript(context, LinesInRange(ReadScript(context, *reference, *working).lines, range));
    if (!GatherReport(*reference, *working, lines, TranslatableLines(*reference, lines), context.WorkingTable(),
                      &content, &error)) {
        ReportProblemAt(path, 0, error);
        return ExitFailure;
    }
    return WriteOutputFile(path, WriteReportHtml(content)) ? ExitSuccess : ExitFailure;
}

const Command ReportCommand = {
    "report",
    "a proof sheet: the changed lines drawn in the game's font, as one HTML file",
    "report FILE.html [--all] [--from OFFSET] [--to OFFSET]",
    "Writes one self-contained HTML file (no script, nothing loaded from elsewhere)\n"
    "for proofreading in a browser or on paper: both image files with their sizes and\n"
    "CRC32s, the totals of diff --stat and a chart of them, then a row per line that\n"
    "diff prints (linked as FILE.html#L0094460) with its offset, page, line, the codes\n"
    "its working text takes of its length, both texts, and both lines drawn as the\n"
    "window draws them from each image's own glyph sheet; lines holding a unit that is\n"
    "no character are marked. Last, every glyph the working image redrew, beside the\n"
    "reference's. With --table the working text is read through the table, as diff\n"
    "reads it. FILE is replaced whole.\n\n"
    "  --all            a row for every line that lines prints, changed or not\n"
    "  --from OFFSET    only lines starting at or after OFFSET\n"
    "  --to OFFSET      only lines starting before OFFSET\n",
    {{"--all", OptionKind::Flag}, {"--from", OptionKind::Offset}, {"--to", OptionKind::Offset}},
    1,
    1,
    RunReport,
};
