#include "patch/crc32.h"

#include "platform/file_state.h"

#include <cstdio>

uint32_t Crc32(const uint8_t* data, size_t size)
{
    // The same zlib CRC-32 that tells whether another program changed a file.
    return ContinueChecksum(0, data, size);
}

std::string Crc32Text(uint32_t crc)
{
    char text[9];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(crc));
    return text;
}
