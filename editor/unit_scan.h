// The inner loop of the string search: ruling out, a block at a time, the
// parts of an image that do not hold a given unit. Most of a cartridge is
// code and graphics, so this loop decides how fast a search is.
#pragma once

#include <cstdint>

// Bytes of image one step rules out. A multiple of 2, so every block starts on a unit.
constexpr int32_t UnitScanBlockBytes = 128;

// The first block start p, p + UnitScanBlockBytes, ... up to `lastBlock`
// whose block may hold `unit` (16 bits in the machine's own byte order, as
// read from the bytes), or the first one past `lastBlock`.
int32_t SkipBlocksWithoutUnit(const uint8_t* bytes, int32_t p, int32_t lastBlock, uint16_t unit);
