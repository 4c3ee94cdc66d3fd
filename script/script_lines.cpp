/*
 * Builds the line list from one walk over the reference image, then reads a line's units from
 * either image on request. A ScriptLine stores places and lengths but no text, so each read shows
 * the image's current bytes.
 */
#include "script/script_lines.h"

#include "rom/byte_order.h"
#include "rom/rom_layout.h"
#include "rom/script_pages.h"

std::vector<ScriptLine> ScriptLines(const RomImage& reference, const ByteSpan& range)
{
    std::vector<ScriptLine> lines;
    WalkLines(reference, FirstPageOffset, ReachableLineCount, [&](int32_t k, int32_t pos, int32_t end) {
        if (pos >= RomImageSize || pos >= range.end)
            return false;
        // Earlier lines are still walked, because `k` counts from the first page and gives the
        // page and line.
        if (pos >= range.start) {
            const PagePlace place = FirstShownPlace(k);
            lines.push_back({pos, place.page, place.line, (end - pos) / 2});
        }
        return true;
    });
    return lines;
}

std::vector<uint16_t> UnitsAt(const RomImage& image, int32_t offset, int32_t count)
{
    std::vector<uint16_t> units;
    if (offset < 0 || count <= 0)
        return units;
    units.reserve(static_cast<size_t>(count));
    // Stopping at RomImageSize - 2 keeps both bytes of a unit inside the image, so the result may
    // be shorter than `count`.
    for (int32_t at = offset; at <= RomImageSize - 2 && units.size() < static_cast<size_t>(count); at += 2)
        units.push_back(Load16LE(image.bytes + at));
    return units;
}

std::vector<uint16_t> LineUnits(const RomImage& image, const ScriptLine& line)
{
    return UnitsAt(image, line.offset, line.length);
}

std::vector<uint16_t> WorkingLineUnits(const RomImage& working, const ScriptLine& line)
{
    return UnitsAt(working, line.WorkingOffset(), line.WorkingLength());
}
