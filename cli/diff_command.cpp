// diff: the lines whose working text differs from their reference text, or
// with --stat how far the translation has come, ten pages to a row.
#include "cli/cli_io.h"
#include "cli/project_settings.h"
#include "cli/table_hint.h"
#include "cli/script_messages.h"
#include "report/progress_text.h"
#include "translation/script_text.h"
#include "translation/translation_entry.h"
#include "script/line_changes.h"
#include "script/translatable_lines.h"

#include <cstdio>

constexpr int32_t BarWidth = 40;

static std::string StatRow(const ChangeCount& count)
{
    char text[96];
    std::snprintf(text, sizeof text, "pages %3d-%-3d | %5d lines %5d changed %6s |",
                  static_cast<int>(count.firstPage), static_cast<int>(count.lastPage),
                  static_cast<int>(count.lines), static_cast<int>(count.changed),
                  PercentText(count.changed, count.lines).c_str());
    // The bar: the changed share of the row's lines, rounded, at least one
    // mark when anything changed.
    const int32_t marks = ChangedShare(count, BarWidth);
    return std::string(text) + std::string(static_cast<size_t>(marks), '+') +
           std::string(static_cast<size_t>(BarWidth - marks), '-') + "|\n";
}

static std::string Stat(const ChangeSummary& summary)
{
    std::string out;
    for (const ChangeCount& group : summary.groups)
        out += StatRow(group);
    out += TotalsText(summary.total) + "\n";
    return out;
}

static int RunDiff(const CommandContext& context)
{
    ByteSpan range;
    std::string error;
    if (!ResolveRange(context, &range, &error))
        return UsageError(context, error);
    ImageHandle reference, working;
    if (!LoadBothImages(context, &reference, &working))
        return ExitFailure;

    HintMissingTable(context, *reference, *working);
    std::vector<ScriptLine> lines = InScript(context, LinesInRange(ReadScript(context, *reference, *working).lines, range));
    if (!context.options.Has("--all"))
        lines = TranslatableLines(*reference, lines);
    const TextTable& table = context.WorkingTable();
    std::string out;
    if (context.options.Has("--stat")) {
        out = Stat(SummarizeChanges(*reference, *working, lines, table));
    } else {
        for (const ScriptLine& line : lines) {
            if (!LineChanged(*reference, *working, line, table))
                continue;
            out += FormatOffset(line.offset) + "  page " + std::to_string(line.page) + " line " +
                   std::to_string(line.line) + "\n-" + UnitsToText(LineUnits(*reference, line)) + "\n+" +
                   UnitsToText(table, WorkingLineUnits(*working, line)) + "\n";
        }
    }
    return EmitResult(context, out) ? ExitSuccess : ExitFailure;
}

const Command DiffCommand = {
    "diff",
    "the lines the working image changed, or with --stat the progress",
    "diff [--stat] [--all] [--from OFFSET] [--to OFFSET] [-o FILE]",
    "Each line whose working text differs from its reference text, as three lines:\n"
    "OFFSET  page P line L, then -REFERENCE TEXT and +WORKING TEXT. The page and line\n"
    "are where the window first shows the line. Lines of spaces only and lines\n"
    "starting inside the glyph sheet (font pixels) are left out, as export does.\n"
    "With --table the working text is read through the table, and a line counts as\n"
    "changed where its text differs.\n\n"
    "  --stat           totals instead: one row per ten pages with the lines to\n"
    "                   translate, how many changed and a bar of that share, then\n"
    "                   the lines to translate, changed, unchanged and percent\n"
    "  --all            every line with characters, spaces and font pixels too\n"
    "  --from OFFSET    only lines starting at or after OFFSET\n"
    "  --to OFFSET      only lines starting before OFFSET\n"
    "  -o FILE          write to FILE (replaced whole) instead of stdout\n",
    {{"--stat", OptionKind::Flag}, {"--all", OptionKind::Flag}, {"--from", OptionKind::Offset},
     {"--to", OptionKind::Offset}, {"-o", OptionKind::Value}},
    0,
    0,
    RunDiff,
};
