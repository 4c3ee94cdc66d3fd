#include "cli/line_range.h"

#include "translation/translation_entry.h"

static void TakeOffset(const ParsedOptions& options, const char* name, int32_t* offset)
{
    if (options.Has(name))
        ParseOffset(options.Get(name), offset);
}

bool ResolveRange(const CommandContext& context, ScriptRange* range, std::string* error)
{
    *range = WholeImage;
    TakeOffset(context.global, "--from", &range->from);
    TakeOffset(context.global, "--to", &range->to);
    TakeOffset(context.options, "--from", &range->from);
    TakeOffset(context.options, "--to", &range->to);
    if (range->from > range->to) {
        *error = "--from " + FormatOffset(range->from) + " lies after --to " + FormatOffset(range->to);
        return false;
    }
    return true;
}
