#include "tests/unit/platform/standin_fixture.h"

#include <climits>
#include <functional>

using standin_testing::Logged;
using standin_testing::OnPaint;
using standin_testing::StandinTest;

namespace {

class PaintingTest : public StandinTest {};

const COLORREF White = RGB(255, 255, 255);
const COLORREF Marker = RGB(1, 2, 3);

// A paint that sets one pixel of the marker colour.
std::function<void(HWND)> PaintMarkerAt(int x, int y)
{
    // Captures the point by value, so the function can sit in OnPaint after PaintMarkerAt has
    // returned.
    return [x, y](HWND hwnd) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd, &paint);
        SetPixel(dc, x, y, Marker);
        EndPaint(hwnd, &paint);
    };
}

// Pixels outside the client area are dropped, however far out; ASan sees
// any write past the canvas.
TEST_F(PaintingTest, SetPixelOutsideTheClientAreaIsDropped)
{
    // The frame takes 8 columns and 27 rows: 108 - 8 = 100 and 127 - 27 = 100.
    HWND window = MakeWindow(0, BLACK_BRUSH, WS_OVERLAPPEDWINDOW, 108, 127);  // client 100 x 100
    ASSERT_EQ(standin::ClientCanvas(window).width, 100);
    ASSERT_EQ(standin::ClientCanvas(window).height, 100);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    ASSERT_NE(dc, nullptr);
    // Valid coordinates run from 0 to 99, so 100 is the first one out on either axis. The INT_MIN
    // and INT_MAX points would overflow an offset worked out before the range check.
    struct {
        int x, y;
    } outside[] = {{-1, 0}, {0, -1}, {100, 0}, {0, 100}, {100, 100}, {-1, -1}, {INT_MIN, 0},
                   {0, INT_MAX}, {INT_MAX, INT_MAX}, {1000000, 5}, {5, -1000000}};
    // Taken as a difference, so that only the eleven calls of the loop are counted.
    uint64_t before = standin::SetPixelCount();
    for (const auto& point : outside) {
        SCOPED_TRACE(testing::Message() << point.x << ", " << point.y);
        EXPECT_EQ(SetPixel(dc, point.x, point.y, Marker), CLR_INVALID);
        EXPECT_EQ(GetPixel(dc, point.x, point.y), CLR_INVALID);
    }
    EXPECT_EQ(standin::SetPixelCount() - before, sizeof outside / sizeof outside[0]) << "dropped calls count too";
    // The black brush left the canvas at zero, so a write that wrapped round shows here: with
    // pixels stored row by row, (100, 0) would land on (0, 1).
    for (COLORREF pixel : standin::ClientCanvas(window).pixels)
        ASSERT_EQ(pixel, RGB(0, 0, 0));

    // The two extreme corners that still lie inside, to show that the range check does not cut off
    // too much.
    EXPECT_EQ(SetPixel(dc, 0, 0, Marker), Marker);
    EXPECT_EQ(SetPixel(dc, 99, 99, Marker), Marker);
    EXPECT_EQ(GetPixel(dc, 99, 99), Marker);
    EndPaint(window, &paint);
    EXPECT_EQ(standin::ClientCanvas(window).At(0, 0), Marker);
    EXPECT_EQ(standin::ClientCanvas(window).At(99, 99), Marker);
    EXPECT_EQ(SetPixel(dc, 1, 1, Marker), CLR_INVALID) << "the context is gone after EndPaint";
    EXPECT_NE(standin::ClientCanvas(window).At(1, 1), Marker);
}

TEST_F(PaintingTest, BeginPaintErasesOnlyWhenAskedAndValidates)
{
    HWND window = MakeWindow(0, WHITE_BRUSH);
    ASSERT_EQ(standin::ClientCanvas(window).At(10, 10), White) << "a canvas starts in the class brush colour";
    ShowWindow(window, SW_SHOW);
    OnPaint() = PaintMarkerAt(10, 10);
    UpdateWindow(window);
    EXPECT_EQ(standin::ClientCanvas(window).At(10, 10), Marker);
    EXPECT_EQ(Logged(WM_ERASEBKGND).size(), 1u) << "showing asks for an erase";

    // With FALSE the region becomes invalid without a request to erase. The new handler draws
    // nothing, so the marker can survive only if BeginPaint leaves the canvas alone.
    InvalidateRect(window, NULL, FALSE);
    OnPaint() = [](HWND hwnd) {
        PAINTSTRUCT paint;
        BeginPaint(hwnd, &paint);
        EndPaint(hwnd, &paint);
    };
    UpdateWindow(window);
    EXPECT_EQ(standin::ClientCanvas(window).At(10, 10), Marker) << "no erase was asked for";
    EXPECT_FALSE(standin::NeedsPaint(window));

    // The handler still draws nothing, so the white found below can come only from the erase.
    InvalidateRect(window, NULL, TRUE);
    EXPECT_TRUE(standin::NeedsPaint(window));
    UpdateWindow(window);
    EXPECT_EQ(standin::ClientCanvas(window).At(10, 10), White) << "erased with the class brush";
    EXPECT_FALSE(standin::NeedsPaint(window));
    // One for each UpdateWindow above; the log is not cleared within this test.
    EXPECT_EQ(Logged(WM_PAINT).size(), 3u);
}

TEST_F(PaintingTest, FillRectWithStockBrushesIsClippedToTheClientArea)
{
    HWND window = MakeWindow(0, BLACK_BRUSH, WS_OVERLAPPEDWINDOW, 108, 127);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    // Reaches past the client area on all four sides.
    RECT all = {-50, -50, 1000, 1000};
    EXPECT_TRUE(FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH))));
    // Right and bottom are exclusive: this fills columns 90 to 99 and rows 95 to 99, so (89, 99)
    // keeps the grey.
    RECT corner = {90, 95, 100, 100};
    FillRect(dc, &corner, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EndPaint(window, &paint);
    const standin::Canvas& canvas = standin::ClientCanvas(window);
    EXPECT_EQ(canvas.At(0, 0), RGB(128, 128, 128));
    EXPECT_EQ(canvas.At(89, 99), RGB(128, 128, 128));
    EXPECT_EQ(canvas.At(90, 95), White);
    EXPECT_EQ(canvas.At(99, 99), White);
}

TEST_F(PaintingTest, TextOutIsRecordedNotDrawn)
{
    HWND window = MakeWindow();
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    // The count of 4 takes the two high bytes and the space after each, and leaves out "tail". Row
    // 600 lies below the 573 rows of the client area, yet the call is recorded.
    EXPECT_TRUE(TextOutA(dc, 10, 600, "\xE0 \xE1 tail", 4));
    EndPaint(window, &paint);
    ASSERT_EQ(standin::TextOuts().size(), 1u);
    EXPECT_EQ(standin::TextOuts()[0].x, 10);
    EXPECT_EQ(standin::TextOuts()[0].y, 600);
    EXPECT_EQ(standin::TextOuts()[0].text, "\xE0 \xE1 ") << "exactly the count of bytes";
    for (COLORREF pixel : standin::ClientCanvas(window).pixels)
        ASSERT_EQ(pixel, RGB(0, 0, 0));
}

TEST_F(PaintingTest, ResizingKeepsWhatFitsAndRedrawsAsTheClassAsks)
{
    struct {
        const char* name;
        UINT classStyle;
        // In the order left, top, right, bottom. Going from 100 x 100 to 120 x 80 adds columns 100
        // to 119 over the 80 rows that remain.
        RECT expectedUpdate;
    } cases[] = {
        {"CS_HREDRAW | CS_VREDRAW repaints it all", CS_HREDRAW | CS_VREDRAW, {0, 0, 120, 80}},
        {"no redraw style repaints only the new strip", 0, {100, 0, 120, 80}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the test, not once per case. Without this Reset the class "Recorder"
        // would still be registered with the first case's style, and the second case would be run
        // with it.
        standin::Reset();
        standin_testing::Log().clear();
        HWND window = MakeWindow(c.classStyle, WHITE_BRUSH, WS_OVERLAPPEDWINDOW, 108, 127);
        ShowWindow(window, SW_SHOW);
        OnPaint() = PaintMarkerAt(5, 5);
        UpdateWindow(window);
        // Leaves only what the resize sends, so that exactly one WM_SIZE can be expected below.
        standin_testing::Log().clear();

        standin::SetClientSize(window, 120, 80);
        const standin::Canvas& canvas = standin::ClientCanvas(window);
        ASSERT_EQ(canvas.width, 120);
        ASSERT_EQ(canvas.height, 80);
        EXPECT_EQ(canvas.At(5, 5), Marker) << "contents kept where they fit";
        // The last old column in the last row that is kept.
        EXPECT_EQ(canvas.At(99, 79), White);
        EXPECT_EQ(canvas.At(119, 0), RGB(0, 0, 0)) << "new area starts black";
        std::vector<standin_testing::Received> sizes = Logged(WM_SIZE);
        ASSERT_EQ(sizes.size(), 1u);
        EXPECT_EQ(sizes[0].lParam, MAKELPARAM(120, 80));
        ASSERT_TRUE(standin::NeedsPaint(window));

        RECT update = {};
        // Copies rcPaint while the paint is open. It writes to a local of this pass, so the
        // PumpMessages that runs it has to come before the pass ends.
        OnPaint() = [&](HWND hwnd) {
            PAINTSTRUCT paint;
            BeginPaint(hwnd, &paint);
            update = paint.rcPaint;
            EndPaint(hwnd, &paint);
        };
        standin::PumpMessages();
        EXPECT_EQ(update.left, c.expectedUpdate.left);
        EXPECT_EQ(update.top, c.expectedUpdate.top);
        EXPECT_EQ(update.right, c.expectedUpdate.right);
        EXPECT_EQ(update.bottom, c.expectedUpdate.bottom);
    }
}

}  // namespace
