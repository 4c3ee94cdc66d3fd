/*
 * Builds the script that commands work on and checks the options that deal with messages.
 * ReadScript takes the lines from the reference image first, because FollowMoves works on that
 * list.
 */
#include "cli/script_messages.h"

#include "cli/cli_io.h"
#include "translation/hex_text.h"

ScriptWithMessages ReadScript(const CommandContext& context, const RomImage& reference, const RomImage& working)
{
    ScriptWithMessages script;
    script.lines = ScriptLines(reference);
    script.messages = FollowMoves(reference, working, script.lines, context.endUnits);
    return script;
}

// Selects by `offset`, not by WorkingOffset, so a moved message does not change which lines a
// range chooses.
std::vector<ScriptLine> LinesInRange(const std::vector<ScriptLine>& lines, const ByteSpan& range)
{
    std::vector<ScriptLine> kept;
    for (const ScriptLine& line : lines)
        if (range.Holds(line.offset))
            kept.push_back(line);
    return kept;
}

bool RequireEndUnits(const CommandContext& context, const char* command)
{
    if (!context.endUnits.empty())
        return true;
    ReportProblem(std::string(command) + ": messages need the units that end them: give --table FILE.tbl "
                                         "with a /HEX line for each (such as /FFFF)");
    return false;
}

// Stops at the first bad range; the ones before it are already in `ranges`, so the caller should
// not use the list after false.
bool FreeRangesOf(const CommandContext& context, std::vector<ByteSpan>* ranges, std::string* error)
{
    for (const std::string& text : context.options.GetAll("--free")) {
        ByteSpan range{};
        // An END equal to RomImageSize passes, so a range can run to the end of the image.
        if (ParseSpan(text, &range) != SpanTextFault::None || range.end > RomImageSize) {
            *error = "--free '" + text + "': not a range START-END (hex offsets, START below END, within the image)";
            return false;
        }
        ranges->push_back(range);
    }
    return true;
}
