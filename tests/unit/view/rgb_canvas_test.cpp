#include "view/rgb_canvas.h"

#include <gtest/gtest.h>

namespace {

TEST(RgbCanvas, StartsBlackAndKeepsPlottedPixels)
{
    RgbCanvas canvas(4, 3);
    ASSERT_EQ(canvas.Pixels().size(), 12u);
    for (Colour pixel : canvas.Pixels())
        EXPECT_EQ(pixel, 0u);
    canvas.Plot(3, 2, 0x112233);
    canvas.Plot(0, 1, 0x404040);
    canvas.Plot(0, 1, 0xF8F8F8); // the last call wins, as on a window
    EXPECT_EQ(canvas.At(3, 2), 0x112233u);
    EXPECT_EQ(canvas.Pixels()[11], 0x112233u) << "row by row";
    EXPECT_EQ(canvas.At(0, 1), 0xF8F8F8u);
    EXPECT_EQ(canvas.Area().right, 4);
    EXPECT_EQ(canvas.Area().bottom, 3);
}

TEST(RgbCanvas, PixelsOutsideAreDropped)
{
    // Like a device context, the canvas clips: no pixel wraps to another row.
    RgbCanvas canvas(4, 3);
    const struct {
        int32_t x, y;
    } outside[] = {{-1, 0}, {4, 0}, {0, -1}, {0, 3}, {4, 1}, {-1, 2}, {INT32_MAX, INT32_MAX}, {INT32_MIN, 0}};
    for (const auto& pixel : outside)
        canvas.Plot(pixel.x, pixel.y, 0xFFFFFF);
    for (Colour pixel : canvas.Pixels())
        EXPECT_EQ(pixel, 0u);
}

TEST(RgbCanvas, ColourChannels)
{
    // The window system's layout: 0x00BBGGRR.
    EXPECT_EQ(RedOf(0x00332211), 0x11);
    EXPECT_EQ(GreenOf(0x00332211), 0x22);
    EXPECT_EQ(BlueOf(0x00332211), 0x33);
}

}  // namespace
