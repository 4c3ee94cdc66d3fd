// The script view's pixels on the device context of the paint in progress:
// each pixel its own SetPixel call.
#pragma once

#include "platform/win32.h"
#include "view/pixel_target.h"

class HdcPixelTarget final : public PixelTarget {
public:
    explicit HdcPixelTarget(HDC hdc) : hdc_(hdc) {}

    // The device context clips what lies outside the area being painted.
    void Plot(int32_t x, int32_t y, Colour colour) override { SetPixel(hdc_, x, y, colour); }

private:
    HDC hdc_;
};
