// A picture in memory that the script view paints into, as the window would
// show it: what the renderer tool writes out and what tests look at.
#pragma once

#include "view/pixel_target.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class RgbCanvas final : public PixelTarget {
public:
    // An all-black canvas, as the window's client area after its fill.
    RgbCanvas(int32_t width, int32_t height);

    // Pixels outside the canvas are dropped, as the device context clips them.
    void Plot(int32_t x, int32_t y, Colour colour) override;

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    // The colour of pixel (x, y), which must lie inside the canvas.
    Colour At(int32_t x, int32_t y) const { return pixels_[Index(x, y)]; }
    // Row by row from the top-left pixel.
    const std::vector<Colour>& Pixels() const { return pixels_; }
    PixelRect Area() const { return {0, 0, width_, height_}; }

private:
    size_t Index(int32_t x, int32_t y) const { return static_cast<size_t>(y) * width_ + x; }

    int32_t width_;
    int32_t height_;
    std::vector<Colour> pixels_;
};
