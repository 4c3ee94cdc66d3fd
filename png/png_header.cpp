#include "png/png_chunks.h"
#include "png/png_codec.h"

#include <zlib.h>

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

// A chunk is its length, its four-letter type, its data and a CRC-32 of the
// type and data.
static const size_t ChunkFrame = 4 + 4 + 4;

bool CheckPngChunks(const uint8_t* data, size_t size, std::string* error)
{
    size_t at = sizeof PngSignature;
    bool first = true;
    while (true) {
        if (size - at < ChunkFrame) {
            *error = "damaged PNG file: the file ends too early (truncated)";
            return false;
        }
        const uint32_t length = BigEndian32(data + at);
        const std::string type(reinterpret_cast<const char*>(data + at + 4), 4);
        if (length > 0x7FFFFFFF || length > size - at - ChunkFrame) {
            *error = "damaged PNG file: the file ends too early (truncated) in its " + type + " chunk";
            return false;
        }
        const uint32_t crc = BigEndian32(data + at + 8 + length);
        if (crc32(0, data + at + 4, static_cast<uInt>(length + 4)) != crc) {
            *error = "damaged PNG file: " + type + ": CRC error";
            return false;
        }
        if (first && type != "IHDR") {
            *error = "damaged PNG file: no image header";
            return false;
        }
        first = false;
        at += ChunkFrame + length;
        if (type == "IEND")
            return true;
    }
}
