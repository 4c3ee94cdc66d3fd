// The script scans over arbitrary image bytes: the input goes to the image's
// start and, mirrored, to its end, so both edges are reached. Every scan stays
// inside the image and finds what its rule says.
#include "fuzz/fuzz_check.h"
#include "rom/rom_image.h"
#include "rom/script_scan.h"

#include <cstdlib>
#include <cstring>

// One image for all runs. Wherever the input is not, spaces and control
// units alternate, so every scan stops near the input instead of crossing
// 8 MiB. Each run puts that filler back.
static RomImage FuzzImage;

static void Fill(int32_t from, int32_t count)
{
    for (int32_t at = from; at < from + count; ++at)
        FuzzImage.bytes[at] = (at & 2) ? 0xFF : 0x00;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fill(0, RomImageSize);
    return 0;
}


static void CheckScansFrom(int32_t offset)
{
    int32_t end = FindStringEnd(FuzzImage, offset);
    Require(end >= offset && end <= RomImageSize && end % 2 == 0);
    for (int32_t at = offset; at < end; at += 2)
        Require(IsCharUnit(FuzzImage, at));
    Require(end == RomImageSize || !IsCharUnit(FuzzImage, end));

    int32_t next = SkipControlUnits(FuzzImage, offset);
    Require(next >= offset && next <= RomImageSize && next % 2 == 0);
    Require(next == RomImageSize || IsCharUnit(FuzzImage, next));

    int32_t start = FindStringStart(FuzzImage, offset);
    Require(start <= offset && start >= 0 && start % 2 == 0);
    Require(start == 0 || !IsCharUnit(FuzzImage, start - 2));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    size_t count = size < 512 ? size : 512;
    std::memcpy(FuzzImage.bytes, data, count);
    std::memcpy(FuzzImage.bytes + RomImageSize - count, data + size - count, count);

    int32_t edge = static_cast<int32_t>(count & ~size_t{1});
    for (int32_t offset = 0; offset <= edge; offset += 2)
        CheckScansFrom(offset);
    for (int32_t offset = RomImageSize - edge; offset < RomImageSize; offset += 2)
        CheckScansFrom(offset);

    Fill(0, static_cast<int32_t>(count));
    Fill(RomImageSize - static_cast<int32_t>(count), static_cast<int32_t>(count));
    return 0;
}
