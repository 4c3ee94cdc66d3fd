#include "patch/crc32.h"

#include <zlib.h>

uint32_t Crc32(const uint8_t* data, size_t size)
{
    // zlib takes a 32-bit length; larger inputs go in pieces.
    constexpr size_t Piece = 1u << 30;
    uLong crc = crc32(0L, Z_NULL, 0);
    while (size > 0) {
        const size_t count = size < Piece ? size : Piece;
        crc = crc32(crc, data, static_cast<uInt>(count));
        data += count;
        size -= count;
    }
    return static_cast<uint32_t>(crc);
}
