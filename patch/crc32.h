// The CRC-32 that BPS patches carry for their source, target and themselves
// (the zlib / PNG polynomial, as zlib computes it).
#pragma once

#include <cstddef>
#include <cstdint>

// CRC-32 of `size` bytes at `data`; 0 for no bytes.
uint32_t Crc32(const uint8_t* data, size_t size);
