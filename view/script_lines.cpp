#include "view/script_lines.h"

#include "rom/rom_layout.h"
#include "view/page_layout.h"
#include "view/view_state.h"

// Page 0 brings 30 lines and every later page 29 new ones (its line 0 is the
// last line of the page before), up to the last page the view can show.
constexpr int32_t ReachableLineCount = LinesPerPage + LastPageIndex * NextPageLine;

// The walk over a whole image is the console tool's hot loop: most of a
// cartridge is code and graphics, where strings and control runs are a few
// units long and a unit-at-a-time scan mispredicts at every one. These two
// scans give what FindStringEnd and SkipControlUnits give, four units at a
// time: a unit is a character unit exactly when its 16-bit value is below 93.
constexpr uint64_t LaneTops = 0x8000800080008000u;
constexpr uint64_t LaneLimits = 93u * 0x0001000100010001u;

// The four units from `at` (at + 8 <= RomImageSize), one per 16-bit lane.
static uint64_t FourUnits(const uint8_t* bytes, int32_t at)
{
    uint64_t lanes = 0;
    for (int i = 7; i >= 0; --i)
        lanes = lanes << 8 | bytes[at + i];
    return lanes;
}

// The top bit of each lane whose unit is a control unit (93 or above):
// (unit | 0x8000) - 93 keeps the top bit exactly for units of 93 to 0x7FFF,
// and the unit's own top bit covers the rest. No lane borrows from the next.
static uint64_t ControlLanes(uint64_t units)
{
    return (((units | LaneTops) - LaneLimits) | units) & LaneTops;
}

static bool IsCharUnitAt(const uint8_t* bytes, int32_t at)
{
    return bytes[at] < 0x5D && bytes[at + 1] == 0;
}

// The first offset at or after `at` whose unit is (`control` set) a control
// unit or (clear) a character unit, or RomImageSize.
static int32_t FirstUnitOfKind(const RomImage& image, int32_t at, bool control)
{
    const uint8_t* bytes = image.bytes;
    for (; at + 8 <= RomImageSize; at += 8) {
        const uint64_t lanes = ControlLanes(FourUnits(bytes, at));
        if ((control ? lanes : lanes ^ LaneTops) != 0)
            break;
    }
    for (; at < RomImageSize; at += 2)
        if (IsCharUnitAt(bytes, at) != control)
            return at;
    return RomImageSize;
}

std::vector<ScriptLine> ScriptLines(const RomImage& reference, const ScriptRange& range)
{
    std::vector<ScriptLine> lines;
    int32_t pos = FirstPageOffset;
    for (int32_t k = 0; k < ReachableLineCount && pos < RomImageSize && pos < range.to; ++k) {
        const int32_t end = FirstUnitOfKind(reference, pos, true);
        if (pos >= range.from) {
            const int32_t later = k - LinesPerPage;
            const int32_t page = later < 0 ? 0 : 1 + later / NextPageLine;
            const int32_t line = later < 0 ? k : 1 + later % NextPageLine;
            lines.push_back({pos, page, line, (end - pos) / 2});
        }
        pos = FirstUnitOfKind(reference, end, false);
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
        units.push_back(static_cast<uint16_t>(image.bytes[at] | image.bytes[at + 1] << 8));
    return units;
}

std::vector<uint16_t> LineUnits(const RomImage& image, const ScriptLine& line)
{
    return UnitsAt(image, line.offset, line.length);
}
