// The CRC-32 that BPS patches carry for their source, target and themselves
// (the zlib / PNG polynomial, as zlib computes it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// CRC-32 of `size` bytes at `data`; 0 for no bytes.
uint32_t Crc32(const uint8_t* data, size_t size);

// A CRC-32 as patchers print it: 8 lower-case hex digits.
std::string Crc32Text(uint32_t crc);
