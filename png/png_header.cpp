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

// The bytes the image data of a W x H picture inflates to: each row a filter
// byte and its pixels' bits rounded up to bytes; interlaced, the seven
// reduced pictures of Adam7 in turn. 0 for a header the codecs refuse.
static uint64_t RawImageBytes(uint32_t width, uint32_t height, uint8_t depth, uint8_t colourType, uint8_t interlace)
{
    uint32_t channels = 0;
    bool depthFine = false;
    switch (colourType) {
    case 0: channels = 1, depthFine = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16; break;
    case 2: channels = 3, depthFine = depth == 8 || depth == 16; break;
    case 3: channels = 1, depthFine = depth == 1 || depth == 2 || depth == 4 || depth == 8; break;
    case 4: channels = 2, depthFine = depth == 8 || depth == 16; break;
    case 6: channels = 4, depthFine = depth == 8 || depth == 16; break;
    default: break;
    }
    if (!depthFine || interlace > 1)
        return 0;
    const uint64_t bitsPerPixel = uint64_t{channels} * depth;
    auto picture = [&](uint64_t w, uint64_t h) { return w == 0 || h == 0 ? 0 : h * (1 + (w * bitsPerPixel + 7) / 8); };
    if (interlace == 0)
        return picture(width, height);
    // Adam7: each pass's first column and row, and its steps.
    static const uint32_t Passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                          {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    uint64_t total = 0;
    for (const auto& [x, y, dx, dy] : Passes)
        total += picture(width > x ? (uint64_t{width} - x + dx - 1) / dx : 0,
                         height > y ? (uint64_t{height} - y + dy - 1) / dy : 0);
    return total;
}

bool CheckPngDataLength(const uint8_t* data, size_t size, std::string* error)
{
    if (size < IhdrEnd + 5 + 4)
        return true;
    const uint32_t width = BigEndian32(data + 16), height = BigEndian32(data + 20);
    const uint64_t needed = RawImageBytes(width, height, data[24], data[25], data[28]);
    if (needed == 0)
        return true;

    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return true;
    uint8_t scratch[1 << 16];
    uint64_t produced = 0;
    bool ended = false, damaged = false;
    // The chunks were checked whole (CheckPngChunks): every length fits.
    for (size_t at = sizeof PngSignature; !ended && !damaged && size - at >= ChunkFrame;) {
        const uint32_t length = BigEndian32(data + at);
        const bool image = std::memcmp(data + at + 4, "IDAT", 4) == 0;
        const bool last = std::memcmp(data + at + 4, "IEND", 4) == 0;
        if (image) {
            stream.next_in = const_cast<Bytef*>(data + at + 8);
            stream.avail_in = length;
            while (stream.avail_in > 0 && produced <= needed) {
                // Never more than one byte past what the pixels need.
                const uint64_t room = needed + 1 - produced;
                stream.next_out = scratch;
                stream.avail_out = static_cast<uInt>(room < sizeof scratch ? room : sizeof scratch);
                const uInt before = stream.avail_out;
                const int result = inflate(&stream, Z_NO_FLUSH);
                produced += before - stream.avail_out;
                if (result == Z_STREAM_END) {
                    ended = true;
                    break;
                }
                if (result != Z_OK && result != Z_BUF_ERROR) {
                    damaged = true;
                    break;
                }
                if (result == Z_BUF_ERROR && before == stream.avail_out)
                    break; // wants the next chunk's bytes
            }
            if (produced > needed)
                break;
        }
        at += ChunkFrame + length;
        if (last)
            break;
    }
    inflateEnd(&stream);
    if (produced > needed) {
        *error = "damaged PNG file: its image data goes on past the " + std::to_string(width) + " x " +
                 std::to_string(height) + " pixels of its header (more than " + std::to_string(needed) + " bytes)";
        return false;
    }
    return true;
}
