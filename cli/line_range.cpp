/*
 * Works out the span of offsets a command takes, starting from the whole image and letting each
 * option given replace one end.
 */
#include "cli/line_range.h"

#include "translation/translation_entry.h"

static void TakeOffset(const ParsedOptions& options, const char* name, int32_t* offset)
{
    if (options.Has(name))
        ParseOffset(options.Get(name), offset);
}

bool ResolveRange(const CommandContext& context, ByteSpan* range, std::string* error)
{
    *range = WholeImage;
    TakeOffset(context.global, "--from", &range->start);
    TakeOffset(context.global, "--to", &range->end);
    // Comes after the global options, so that the command's own value overwrites theirs.
    TakeOffset(context.options, "--from", &range->start);
    TakeOffset(context.options, "--to", &range->end);
    if (range->start > range->end) {
        *error = "--from " + FormatOffset(range->start) + " lies after --to " + FormatOffset(range->end);
        return false;
    }
    return true;
}
