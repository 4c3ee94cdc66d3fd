// PNG files in and out, behind one interface: libpng in the native build, the
// Windows Imaging Component (the system's own codec) in the Win32 build. Both
// give the same pixels and the same palette indices for the same file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct PngColour {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    uint8_t alpha; // 0 fully transparent, 255 opaque
};

// A picture of palette indices: the glyph sheet, a glyph, a drawn script line.
struct IndexedPicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> indices;   // width * height, row by row from the top
    std::vector<PngColour> palette; // 1 to 256 colours; every index is below its size
};

// A picture of colours: a screen of the console.
struct RgbPicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgb; // width * height * 3 (red, green, blue), row by row from the top
};

// A PNG file read back. Every pixel as 8-bit RGBA, whatever the file's colour
// type and depth; for a palette PNG also each pixel's index and the palette.
struct DecodedPng {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<PngColour> pixels; // width * height, row by row from the top
    bool indexed = false;
    std::vector<uint8_t> indices;   // when indexed: width * height
    std::vector<PngColour> palette; // when indexed
};

// The PNG file of `picture` (a palette PNG with its transparency) in `png`.
// False with a message in `error` when it cannot be encoded.
bool EncodeIndexedPng(const IndexedPicture& picture, std::vector<uint8_t>* png, std::string* error);

// The PNG file of `picture` (8-bit RGB, no alpha) in `png`; false with a
// message in `error` when it cannot be encoded.
bool EncodeRgbPng(const RgbPicture& picture, std::vector<uint8_t>* png, std::string* error);

// The width and height that the file's header declares, read before any
// pixel is decoded. False with a message in `error` for bytes that are no PNG.
bool ReadPngSize(const uint8_t* data, size_t size, int32_t* width, int32_t* height, std::string* error);

// The most pixels DecodePng takes: larger files are refused before their
// pixels are read, whatever their header claims.
constexpr int64_t MaxDecodedPixels = int64_t{1} << 24;

// A 16-bit sample as the 8-bit value nearest to it, round(v * 255 / 65535):
// both builds bring 16-bit files to 8 bits by this rule.
constexpr uint8_t ScaleSixteenBitSample(uint16_t sample)
{
    return static_cast<uint8_t>((uint32_t{sample} * 255 + 32767) / 65535);
}

// Decodes the whole file. False with a message in `error` for bytes that are
// no PNG, or a truncated or damaged one; `out` is then unspecified.
bool DecodePng(const uint8_t* data, size_t size, DecodedPng* out, std::string* error);
