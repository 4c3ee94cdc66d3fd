// free: the free space of the working image, where a message that grew may move.
#include "cli/cli_io.h"
#include "cli/import_text.h"
#include "cli/script_input.h"
#include "cli/shared_options.h"
#include "script/free_space.h"
#include "translation/translation_entry.h"

// Reads the --free ranges and the script, refuses ranges that hold something, then prints the runs
// that FindFreeSpace returns. Options and end units are checked before the images are read, so a
// mistyped range fails early. Nothing here changes the working image.
static int RunFree(const CommandContext& context)
{
    std::vector<ByteSpan> given;
    std::string error;
    if (!FreeRangesOf(context, &given, &error))
        return UsageError(context, error);
    if (!RequireEndUnits(context, "free"))
        return ExitFailure;
    ScriptInput input;
    if (!ReadScriptInput(context, &input))
        return ExitFailure;

    const RomImage& working = *input.working;
    const ScriptWithMessages& script = input.script;
    // One scan serves both the check of the --free ranges and the taken spans below, so the two
    // judge by the same candidates.
    const std::vector<PointerCandidate> pointers = ScanPointers(working, TargetsOf(script.lines, true));
    // The loop does not stop at the first refused range: each one gets its message, and the
    // command fails after the last.
    bool refused = false;
    for (const ByteSpan& range : given) {
        const RangeHolding holds = WhatRangeHolds(range, script.lines, pointers);
        if (holds.what != Holding::Nothing) {
            ReportProblem("free: " + FreeRangeText(range, holds, script.messages.messages));
            refused = true;
        }
    }
    if (refused)
        return ExitFailure;
    // TakenSpans needs the end units to know how far a message reaches, which is why
    // RequireEndUnits stands above.
    const std::vector<ByteSpan> free =
        FindFreeSpace(working, TakenSpans(working, script.messages, pointers, context.endUnits), given);
    std::string out;
    int64_t total = 0;
    // END is excluded, so the length is a plain difference: a run from 0x100 to 0x140 counts 64
    // bytes.
    for (const ByteSpan& run : free) {
        out += FormatOffset(run.start) + "  " + FormatOffset(run.end) + "  " + std::to_string(run.end - run.start) + "\n";
        total += run.end - run.start;
    }
    if (!EmitResult(context, out))
        return ExitFailure;
    // The total comes after the rows are out, so a failed output is not followed by a total.
    ReportProblem("free: " + std::to_string(total) + " bytes in " + std::to_string(free.size()) +
                  (free.size() == 1 ? " run" : " runs"));
    return ExitSuccess;
}

const Command FreeCommand = {
    "free",
    "the free space of the working image, where a moved message may go",
    "",
    "Lists the free space of the working image, one run a row: START  END  BYTES\n"
    "(START and END as the window prints offsets, END excluded), the total on\n"
    "stderr. Free space is every run of at least 64 bytes 0xFF outside the\n"
    "messages that any candidate of `pointers` names (through their end unit,\n"
    "which may be 0xFFFF) and outside every message's place, old and new, and\n"
    "the ranges given with --free (outside the same). The cartridge header and the\n"
    "glyph sheet are never free; a --free range that holds either, a line of the\n"
    "script or a candidate word is refused, naming what it holds. Needs the end units of\n"
    "--table's /HEX lines.\n",
    Options({FreeSpaceOption}, OutputOption),
    0,
    0,
    RunFree,
};
