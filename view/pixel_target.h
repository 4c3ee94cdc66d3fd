// The one drawing operation of the script view: set one pixel to one colour.
// The program sets pixels on the window's device context; the renderer tool,
// the benchmarks and the tests set them in an RGB canvas.
#pragma once

#include <cstdint>

// A colour as the window system's COLORREF holds it: 0x00BBGGRR.
using Colour = uint32_t;

constexpr uint8_t RedOf(Colour colour) { return static_cast<uint8_t>(colour); }
constexpr uint8_t GreenOf(Colour colour) { return static_cast<uint8_t>(colour >> 8); }
constexpr uint8_t BlueOf(Colour colour) { return static_cast<uint8_t>(colour >> 16); }

// A rectangle of pixels, right and bottom excluded, in client coordinates.
struct PixelRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

class PixelTarget {
public:
    // Sets pixel (x, y); pixels outside the target's area are dropped by the target.
    virtual void Plot(int32_t x, int32_t y, Colour colour) = 0;

protected:
    ~PixelTarget() = default;
};
