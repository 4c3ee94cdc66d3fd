// Telling character units from control units, and the scans that find where
// a script string begins and ends. No scan reads outside the image.
#pragma once

#include "rom/rom_image.h"

#include <cstdint>

// True when the unit at `offset` (even, 0 to RomImageSize - 2) holds a ROM
// character code: low byte below CharTableSize, high byte 0. False outside
// the image.
bool IsCharUnit(const RomImage& image, int32_t offset);

// Moves back from `offset` while the unit just before it is a character unit;
// the unit at `offset` itself is not examined. Stops at 0.
int32_t FindStringStart(const RomImage& image, int32_t offset);

// The first offset at or after `offset` holding a control unit, or RomImageSize.
int32_t FindStringEnd(const RomImage& image, int32_t offset);

// The first offset at or after `offset` holding a character unit, or RomImageSize.
int32_t SkipControlUnits(const RomImage& image, int32_t offset);
