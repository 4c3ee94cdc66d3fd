#include "rom/script_scan.h"

bool IsCharUnit(const RomImage& image, int32_t offset)
{
    if (offset < 0 || offset > RomImageSize - 2)
        return false;
    return image.bytes[offset] < 0x5D && image.bytes[offset + 1] == 0;
}

int32_t FindStringStart(const RomImage& image, int32_t offset)
{
    while (offset > 0 && IsCharUnit(image, offset - 2))
        offset -= 2;
    return offset;
}

int32_t FindStringEnd(const RomImage& image, int32_t offset)
{
    while (offset < RomImageSize && IsCharUnit(image, offset))
        offset += 2;
    return offset < RomImageSize ? offset : RomImageSize;
}

int32_t SkipControlUnits(const RomImage& image, int32_t offset)
{
    while (offset < RomImageSize && !IsCharUnit(image, offset))
        offset += 2;
    return offset < RomImageSize ? offset : RomImageSize;
}
