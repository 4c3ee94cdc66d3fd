#include "script/script_lines.h"

#include "rom/byte_order.h"
#include "rom/rom_layout.h"
#include "rom/script_scan.h"
#include "view/page_layout.h"
#include "view/view_state.h"

// Page 0 brings 30 lines and every later page 29 new ones (its line 0 is the
// last line of the page before), up to the last page the view can show.
constexpr int32_t ReachableLineCount = LinesPerPage + LastPageIndex * NextPageLine;

std::vector<ScriptLine> ScriptLines(const RomImage& reference, const ScriptRange& range)
{
    std::vector<ScriptLine> lines;
    int32_t pos = FirstPageOffset;
    for (int32_t k = 0; k < ReachableLineCount && pos < RomImageSize && pos < range.to; ++k) {
        const int32_t end = FindStringEnd(reference, pos);
        if (pos >= range.from) {
            const int32_t later = k - LinesPerPage;
            const int32_t page = later < 0 ? 0 : 1 + later / NextPageLine;
            const int32_t line = later < 0 ? k : 1 + later % NextPageLine;
            lines.push_back({pos, page, line, (end - pos) / 2});
        }
        pos = SkipControlUnits(reference, end);
    }
    return lines;
}

std::vector<uint16_t> UnitsAt(const RomImage& image, int32_t offset, int32_t count)
{
    std::vector<uint16_t> units;
    if (offset < 0 || count <= 0)
        return units;
    units.reserve(static_cast<size_t>(count));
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
