/*
 * Holds the pixels in one row-major buffer, taking negative sizes as zero.
 */
#include "view/rgb_canvas.h"

RgbCanvas::RgbCanvas(int32_t width, int32_t height)
    : width_(width < 0 ? 0 : width), height_(height < 0 ? 0 : height),
      pixels_(static_cast<size_t>(width_) * height_, 0)
{
}

void RgbCanvas::Plot(int32_t x, int32_t y, Colour colour)
{
    // Without the width check, x == width_ would reach the next row.
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    pixels_[Index(x, y)] = colour;
}
