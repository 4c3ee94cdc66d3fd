// diff: the lines whose working text differs from their reference text, or
// with --stat how far the translation has come, ten pages to a row.
#include "cli/cli_io.h"
#include "cli/box_text.h"
#include "cli/shared_options.h"
#include "cli/project_settings.h"
#include "cli/table_hint.h"
#include "cli/script_input.h"
#include "report/progress_text.h"
#include "translation/script_text.h"
#include "translation/translation_entry.h"
#include "script/line_changes.h"
#include "script/message_fit.h"
#include "script/translatable_lines.h"

#include <cstdio>
#include <unordered_set>

constexpr int32_t BarWidth = 40;

// Formats one group of pages as fixed-width columns and a bar, so that the rows line up under each
// other.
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
    // Plus and minus marks together make BarWidth, which keeps the closing bar in one column: 10
    // marks give 10 plus signs and 30 minus signs. The share must stay within 0 to BarWidth,
    // because a negative count cast to size_t becomes enormous.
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

// The changed messages of `shown` (the lines diff takes) measured in the
// project's box, each overflow and row ending inside a word on stderr. False
// when a message overflows and --allow-overflow does not make it a warning.
static bool ReportBox(const CommandContext& context, const ScriptInput& input, const std::vector<ScriptLine>& shown)
{
    const RomImage& reference = *input.reference;
    const RomImage& working = *input.working;
    const TextTable& table = context.WorkingTable();
    // The whole script's lines, not just those shown, because the messages refer to lines by their
    // index in this list.
    const std::vector<ScriptLine>& lines = input.script.lines;
    // Offsets tie the two lists together: shown is a filtered copy, so a line's index there
    // differs from its index in the script.
    std::unordered_set<int32_t> taken;
    for (const ScriptLine& line : shown)
        taken.insert(line.offset);
    // Takes an index into the script's lines. A line left out by the range or the translatable
    // filter counts as unchanged, even if its text differs.
    const auto changed = [&](size_t i) {
        return taken.count(lines[i].offset) != 0 && LineChanged(reference, working, lines[i], table);
    };
    const bool allowed = context.options.Has("--allow-overflow");
    bool fits = true;
    for (const MessageFit& fit :
         MeasureChangedMessages(reference, working, lines, input.script.messages.messages, table, context.box, changed)) {
        // Problems are reported at the message's first changed line. Walking backwards leaves the
        // earliest one in place: if the second and third lines changed, the third's offset is set
        // first and then replaced by the second's. The message's start remains if none matches.
        int32_t at = fit.start;
        for (auto i = fit.lines.rbegin(); i != fit.lines.rend(); ++i)
            if (changed(*i))
                at = lines[*i].offset;
        if (fit.overflows) {
            ReportProblem(std::string("diff: ") + (allowed ? "warning: " : "") + OverflowText(at, fit, context.box));
            // Once false this stays false, so one overflow that is not allowed fails the run
            // whatever follows. Word wraps only warn and leave it alone.
            fits = fits && allowed;
        }
        for (const WordWrap& wrap : fit.wraps)
            ReportProblem("diff: warning: " + WrapText(at, fit, wrap));
    }
    return fits;
}

// Narrows the lines first, then uses that one list for the listing or the totals and for the box
// check, so all of them speak of the same lines.
static int RunDiff(const CommandContext& context)
{
    ScriptInput input;
    if (!ReadScriptInput(context, &input))
        return ExitFailure;
    const RomImage& reference = *input.reference;
    const RomImage& working = *input.working;

    HintMissingTable(context, reference, working);
    // A copy, since the filter below may replace the list while ReportBox still needs the input
    // whole.
    std::vector<ScriptLine> lines = input.lines;
    if (!context.options.Has("--all"))
        lines = TranslatableLines(reference, lines);
    const TextTable& table = context.WorkingTable();
    std::string out;
    if (context.options.Has("--stat")) {
        out = Stat(SummarizeChanges(reference, working, lines, table));
    } else {
        for (const ScriptLine& line : lines) {
            // The same test with the same table as in ReportBox, so a line listed here is also one
            // that the box check takes as changed.
            if (!LineChanged(reference, working, line, table))
                continue;
            // The reference text is read without the working table and the working text with it,
            // because only the working image is written in that table's codes.
            out += FormatOffset(line.offset) + "  page " + std::to_string(line.page) + " line " +
                   std::to_string(line.line) + "\n-" + UnitsToText(LineUnits(reference, line)) + "\n+" +
                   UnitsToText(table, WorkingLineUnits(working, line)) + "\n";
        }
    }
    // Runs with --stat as well, so totals can also end in failure. Its messages go out before the
    // result does.
    const bool fits = ReportBox(context, input, lines);
    // The result is written first and the fit tested after, so an overflow changes the exit status
    // but does not hold back the lines.
    return EmitResult(context, out) && fits ? ExitSuccess : ExitFailure;
}

// RunDiff looks up --stat by this same string, so a new spelling has to be made in both places.
const Command DiffCommand = {
    "diff",
    "the lines the working image changed, or with --stat the progress",
    "",
    "Each line whose working text differs from its reference text, as three lines:\n"
    "OFFSET  page P line L, then -REFERENCE TEXT and +WORKING TEXT. The page and line\n"
    "are where the window first shows the line. Lines of spaces only and lines\n"
    "starting inside the glyph sheet (font pixels) are left out, as export does.\n"
    "With --table the working text is read through the table, and a line counts as\n"
    "changed where its text differs.\n"
    "With the project's box (box = { cells = 30, rows = 10 }), each changed message is\n"
    "laid out as the game shows it: one taking more rows than the box shows (and than\n"
    "its reference takes) is an error on stderr naming its rows, exit 1 after the\n"
    "lines; a row ending inside a word is a warning naming the word.\n",
    Options({{"--stat", OptionKind::Flag, nullptr,
              "totals instead: one row per ten pages with the lines to\n"
              "translate, how many changed and a bar of that share, then\n"
              "the lines to translate, changed, unchanged and percent"},
             AllLinesOption,
             AllowOverflowOption},
            RangeOptions, OutputOption),
    0,
    0,
    RunDiff,
};
