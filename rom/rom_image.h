// The in-memory cartridge image, and the names of the two image files a
// translation works on.
#pragma once

#include <cstdint>

// Every image is exactly this many bytes (8 MiB); offsets are signed 32-bit.
constexpr int32_t RomImageSize = 0x800000;

struct RomImage {
    uint8_t bytes[RomImageSize];
};

// The files the window reads, and the console tool by default: the game as
// it came, never written, and the copy being translated.
extern const char ReferenceFileName[];   // "Kestovar.gba"
extern const char WorkingFileName[];     // "Kestovar_Hack.gba"
