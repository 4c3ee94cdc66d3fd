// The glyph sheet import over arbitrary files: PNG decoding never reads
// outside the file and gives a whole picture or an error; a sheet-sized
// picture is read into colour indices or pixel problems that name pixels of
// the sheet, and indices written into an image read back unchanged.
#include "fuzz/fuzz_check.h"
#include "png/png_codec.h"
#include "rom/rom_layout.h"
#include "rom/rom_image.h"
#include "view/font_sheet.h"

#include <zlib.h>

#include <vector>

// The image the sheet is read against and written into; its sheet starts
// from each input's own bytes so that the keep-the-held-index rule is tried.
static RomImage Image;
static const int32_t SheetBytes = SheetGlyphCount / GlyphsPerRow * GlyphRowBytes;

// The input with the CRC of each whole chunk made right, so that mutations
// reach the decoder rather than stopping at the CRC check.
static std::vector<uint8_t> WithRightCrcs(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> fixed(data, data + size);
    size_t at = 8;
    while (size >= at + 12) {
        const uint32_t length =
            static_cast<uint32_t>(data[at]) << 24 | data[at + 1] << 16 | data[at + 2] << 8 | data[at + 3];
        if (length > size - at - 12)
            break;
        const uint32_t crc = static_cast<uint32_t>(crc32(0, data + at + 4, length + 4));
        for (int i = 0; i < 4; ++i)
            fixed[at + 8 + length + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
        at += 12 + length;
    }
    return fixed;
}

static void ImportSheet(const uint8_t* data, size_t size)
{
    int32_t width = 0, height = 0;
    std::string error;
    if (!ReadPngSize(data, size, &width, &height, &error)) {
        Require(!error.empty());
        return;
    }
    Require(width > 0 && height > 0);
    // Small pictures of any size try the decoder; the import takes only the sheet's.
    if (static_cast<int64_t>(width) * height > 4 * SheetPictureWidth * SheetPictureHeight)
        return;
    DecodedPng picture;
    if (!DecodePng(data, size, &picture, &error)) {
        Require(!error.empty());
        return;
    }
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    Require(picture.width == width && picture.height == height && picture.pixels.size() == pixels);
    if (picture.indexed) {
        Require(picture.indices.size() == pixels && !picture.palette.empty());
        for (uint8_t index : picture.indices)
            Require(index < picture.palette.size());
    }
    if (width != SheetPictureWidth || height != SheetPictureHeight)
        return;

    for (int32_t i = 0; i < SheetBytes; ++i)
        Image.bytes[FontSheetBase + i] = data[static_cast<size_t>(i) % size];
    const SheetReading reading = ReadSheetPicture(picture, Image);
    Require(reading.problems.size() <= MaxListedPixelProblems && reading.problems.size() <= reading.problemCount);
    for (const SheetPixelProblem& problem : reading.problems)
        Require(problem.x >= 0 && problem.x < SheetPictureWidth && problem.y >= 0 && problem.y < SheetPictureHeight &&
                problem.code == (problem.y / 16) * 32 + problem.x / 8 && !problem.reason.empty());
    if (reading.problemCount > 0) {
        Require(reading.indices.empty());
        return;
    }
    Require(reading.indices.size() == pixels);
    for (uint8_t index : reading.indices)
        Require(index < 16);
    WriteFontSheet(reading.indices, Image);
    Require(ChangedGlyphs(reading.indices, Image).empty());
    Require(FontSheetPicture(Image).indices == reading.indices);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ImportSheet(data, size);
    const std::vector<uint8_t> fixed = WithRightCrcs(data, size);
    ImportSheet(fixed.data(), fixed.size());
    return 0;
}
