/*
 * Drops script lines with nothing to translate, judged by their length, start offset and bytes in
 * the reference image, and keeps the others in order.
 */
#include "script/translatable_lines.h"

// The space is code 0: a line of spaces is a line of zero bytes.
static bool OnlySpaces(const RomImage& reference, const ScriptLine& line)
{
    // Length counts 16-bit units, so 3 units span 6 bytes.
    const size_t end = static_cast<size_t>(line.offset) + 2 * static_cast<size_t>(line.length);
    for (size_t at = static_cast<size_t>(line.offset); at < end && at < static_cast<size_t>(RomImageSize); ++at)
        if (reference.bytes[at] != 0)
            return false;
    return true;
}

bool HasTextToTranslate(const RomImage& reference, const ScriptLine& line)
{
    if (line.length <= 0)
        return false;
    // Only the start is tested: a line that begins before the sheet and runs into it is not
    // dropped here.
    if (line.offset >= FontSheetBase && line.offset < FontSheetBase + GlyphSheetSpan)
        return false;
    return !OnlySpaces(reference, line);
}

std::vector<ScriptLine> TranslatableLines(const RomImage& reference, const std::vector<ScriptLine>& lines)
{
    std::vector<ScriptLine> kept;
    kept.reserve(lines.size());
    for (const ScriptLine& line : lines)
        if (HasTextToTranslate(reference, line))
            kept.push_back(line);
    return kept;
}
