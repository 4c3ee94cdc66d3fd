#include "rom/script_scan.h"

#include "rom/byte_order.h"
#include "rom/char_table.h"

bool IsCharUnit(const RomImage& image, int32_t offset)
{
    if (offset < 0 || offset > RomImageSize - 2)
        return false;
    return image.bytes[offset] < CharTableSize && image.bytes[offset + 1] == 0;
}

int32_t FindStringStart(const RomImage& image, int32_t offset)
{
    while (offset > 0 && IsCharUnit(image, offset - 2))
        offset -= 2;
    return offset;
}

// Most of a cartridge is code and graphics, where strings and control runs
// are a few units long and a unit-at-a-time scan mispredicts at every one, so
// the forward scans look at four units at a time: a unit is a character unit
// exactly when its 16-bit value is below CharTableSize.
constexpr uint64_t LaneTops = 0x8000800080008000u;
constexpr uint64_t LaneLimits = uint64_t{CharTableSize} * 0x0001000100010001u;

// The four units from `at` (at + 8 <= RomImageSize), one per 16-bit lane.
static uint64_t FourUnits(const RomImage& image, int32_t at)
{
    return Load64LE(image.bytes + at);
}

// The top bit of each lane whose unit is a control unit (CharTableSize or
// above): (unit | 0x8000) - CharTableSize keeps the top bit exactly for units
// from CharTableSize to 0x7FFF, and the unit's own top bit covers the rest.
// No lane borrows from the next.
static uint64_t ControlLanes(uint64_t units)
{
    return (((units | LaneTops) - LaneLimits) | units) & LaneTops;
}

// The first offset at or after `offset` whose unit is (`control` set) a
// control unit or (clear) a character unit, or RomImageSize. Before the
// image there are no character units.
static int32_t FirstUnitOfKind(const RomImage& image, int32_t offset, bool control)
{
    if (offset < 0 && control)
        return offset;
    while (offset < 0)
        offset += 2;
    for (; offset + 8 <= RomImageSize; offset += 8) {
        const uint64_t lanes = ControlLanes(FourUnits(image, offset));
        if ((control ? lanes : lanes ^ LaneTops) != 0)
            break;
    }
    for (; offset < RomImageSize; offset += 2)
        if (IsCharUnit(image, offset) != control)
            return offset;
    return RomImageSize;
}

int32_t FindStringEnd(const RomImage& image, int32_t offset)
{
    return FirstUnitOfKind(image, offset, true);
}

int32_t SkipControlUnits(const RomImage& image, int32_t offset)
{
    return FirstUnitOfKind(image, offset, false);
}
