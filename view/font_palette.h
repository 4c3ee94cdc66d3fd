// The fixed greys the game's font is drawn in, by 4-bit colour index.
#pragma once

#include "view/pixel_target.h"

#include <cstdint>

// Indices 0 and 15 have no colour: they leave the background showing.
constexpr Colour NoColour = 0xFFFFFFFF;
constexpr int32_t FontColourCount = 16;
inline constexpr Colour FontPalette[FontColourCount] = {
    NoColour, 0xF8F8F8, 0xF8F8F8, 0x404040, 0x484848, 0x585858, 0x888888, 0xB8B8B8,
    0xD0D0D0, 0x606060, 0xA0A0A0, 0xD8D8D8, 0xE8E8E8, 0xE8E8E8, 0xF8F8F8, NoColour,
};
