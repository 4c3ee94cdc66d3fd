// pointers: every word of the working image that may point to a script
// line, with how far it can be trusted.
#include "cli/cli_io.h"
#include "cli/script_input.h"
#include "cli/shared_options.h"
#include "script/pointer_scan.h"
#include "script/translatable_lines.h"
#include "translation/translation_entry.h"

#include <algorithm>
#include <cstdio>
#include <map>

// Lays out one candidate as AT, NAMES, KIND and WHY, two spaces apart.
static std::string Row(const PointerCandidate& candidate)
{
    // The kind is padded to 8 characters, the length of "rejected", so WHY lines up from row to
    // row; snprintf cuts a name longer than 15 characters instead of overrunning the buffer.
    char kind[16];
    std::snprintf(kind, sizeof kind, "%-8s", PointerKindName(candidate.kind));
    return FormatOffset(candidate.at) + "  " + FormatOffset(candidate.names) + "  " + kind + "  " + candidate.why +
           "\n";
}

// Scans the working image once and uses the candidates twice: for the rows, which the range
// narrows, and for the count of pointers to each line, which it does not.
static int RunPointers(const CommandContext& context)
{
    const ByteSpan& range = context.range;
    ScriptInput input;
    if (!ReadScriptInput(context, &input))
        return ExitFailure;

    const ScriptWithMessages& script = input.script;
    const std::vector<PointerCandidate> candidates = ScanPointers(*input.working, TargetsOf(script.lines, true));
    std::string out;
    std::map<int32_t, int32_t> pointersTo; // line start in the working image -> words naming it
    for (const PointerCandidate& candidate : candidates) {
        // Table and lone words both count as pointers; a rejected word is left out of the count
        // but can still get a row.
        if (candidate.kind != PointerKind::Rejected)
            ++pointersTo[candidate.names];
        // The range is tested against the line start the word names, not against the place where
        // the word stands.
        if (range.Holds(candidate.names))
            out += Row(candidate);
    }
    int32_t one = 0, several = 0, none = 0;
    for (const ScriptLine& line : TranslatableLines(*input.reference, LinesInRange(script.lines, range))) {
        // Looked up by the line's place in the working image, since that is what a word there
        // names. A line without an entry counts as 0.
        auto found = pointersTo.find(line.WorkingOffset());
        const int32_t count = found == pointersTo.end() ? 0 : found->second;
        (count == 0 ? none : count == 1 ? one : several) += 1;
    }
    if (!EmitResult(context, out))
        return ExitFailure;
    // The total includes rejected candidates and those outside the range, so it can exceed the
    // number of rows printed.
    ReportProblem("pointers: " + std::to_string(candidates.size()) + " candidates in all; of the lines to translate, " +
                  std::to_string(one) + " with one pointer, " + std::to_string(several) + " with several, " +
                  std::to_string(none) + " with none");
    return ExitSuccess;
}

// The kinds explained in the help are the names Row prints, so the two must agree. By the rule
// given there, a line at 0x94460 is named by the word 0x08094460, stored as the bytes 60 44 09 08.
const Command PointersCommand = {
    "pointers",
    "the words of the working image that may point to script lines",
    "",
    "Scans the working image at every multiple of 4 for 32-bit little-endian words\n"
    "equal to 0x08000000 + the offset of a line start (a line the window can reach,\n"
    "and the new place of a moved message's line), and prints one row per candidate\n"
    "in offset order: AT  NAMES  KIND  WHY (AT and NAMES as the window prints\n"
    "offsets). KIND is one of:\n"
    "  rejected  the word lies inside a line's text or inside the glyph sheet: never\n"
    "            a pointer, and never written\n"
    "  table     it stands in a run of at least 3 consecutive words that each name a\n"
    "            line start (a pointer table): trusted\n"
    "  lone      any other: a pointer, or code or graphics that read as one; import\n"
    "            --relocate waits for --pointer AT or --not-pointer AT\n"
    "A summary on stderr counts the lines to translate (those starting in the range)\n"
    "with one, several and no pointers where the game now reaches them. With a\n"
    "range, only the candidates naming a line starting in it are listed. With\n"
    "--table, moved messages are followed through its end units.\n",
    Options({}, RangeOptions, OutputOption),
    0,
    0,
    RunPointers,
};
