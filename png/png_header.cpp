#include "png/png_codec.h"

#include <cstring>

// Every PNG starts with these eight bytes, then the IHDR chunk: its length
// (13), its type, and the width and height as 32-bit big-endian numbers.
static const uint8_t PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
static const size_t IhdrEnd = 8 + 8 + 8; // signature, length and type, width and height

static uint32_t BigEndian32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | static_cast<uint32_t>(p[3]);
}

bool ReadPngSize(const uint8_t* data, size_t size, int32_t* width, int32_t* height, std::string* error)
{
    if (size < sizeof PngSignature || std::memcmp(data, PngSignature, sizeof PngSignature) != 0) {
        *error = "not a PNG file";
        return false;
    }
    if (size < IhdrEnd || BigEndian32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0) {
        *error = "damaged PNG file: no image header";
        return false;
    }
    const uint32_t w = BigEndian32(data + 16);
    const uint32_t h = BigEndian32(data + 20);
    // The format's own limit: a dimension fits in 31 bits.
    if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) {
        *error = "damaged PNG file: a size of " + std::to_string(w) + " x " + std::to_string(h) + " pixels";
        return false;
    }
    *width = static_cast<int32_t>(w);
    *height = static_cast<int32_t>(h);
    return true;
}
