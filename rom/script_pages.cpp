/*
 * Finds line and page boundaries by scanning the reference image for control units.
 */
#include "rom/script_pages.h"

#include "rom/script_scan.h"

LineBounds LineAt(const RomImage& reference, int32_t start)
{
    if (start >= RomImageSize)
        return {RomImageSize, RomImageSize};
    const int32_t end = FindStringEnd(reference, start);
    return {end, SkipControlUnits(reference, end)};
}

int32_t NextPageStart(const RomImage& reference, int32_t pageStart)
{
    return WalkLines(reference, pageStart, NextPageLine, [](int32_t, int32_t, int32_t) { return true; });
}
