#include "patch/crc32.h"

#include "rom/file_state.h"

uint32_t Crc32(const uint8_t* data, size_t size)
{
    // The same zlib CRC-32 that tells whether another program changed a file.
    return ContinueChecksum(0, data, size);
}
