#include "view/glyph_renderer.h"

#include "tests/unit/view/view_test_support.h"
#include "view/view_state.h"

#include <functional>

namespace {

using view_testing::ViewTest;

// What the test window draws in its WM_PAINT, after a black fill.
std::function<void(HDC)> PaintAction;

LRESULT CALLBACK GlyphCanvasProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    PAINTSTRUCT paint;
    HDC hdc = BeginPaint(hwnd, &paint);
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(hdc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    if (PaintAction)
        PaintAction(hdc);
    EndPaint(hwnd, &paint);
    return 0;
}

class GlyphRendererTest : public ViewTest {
protected:
    void TearDown() override
    {
        PaintAction = nullptr;
        ViewTest::TearDown();
    }

    // Paints a 400 x 600 window with `action` and returns its client area.
    const standin::Canvas& Paint(std::function<void(HDC)> action)
    {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = GlyphCanvasProc;
        windowClass.lpszClassName = "GlyphCanvas";
        if (!window_) {
            EXPECT_NE(RegisterClassA(&windowClass), 0);
            window_ = CreateWindowExA(0, "GlyphCanvas", "glyphs", WS_OVERLAPPEDWINDOW, 0, 0, 400, 600, NULL,
                                      NULL, NULL, NULL);
            standin::SetClientSize(window_, 400, 600);
            ShowWindow(window_, SW_SHOW);
        }
        PaintAction = std::move(action);
        InvalidateRect(window_, NULL, TRUE);
        UpdateWindow(window_);
        return standin::ClientCanvas(window_);
    }

    // Fills the 64 bytes of the glyph of `code` in `image` with `value`.
    static void FillGlyph(RomImage& image, int code, uint8_t value)
    {
        int32_t top = GlyphTileOffset(code);
        for (int i = 0; i < 32; ++i) {
            image.bytes[top + i] = value;
            image.bytes[top + 1024 + i] = value;
        }
    }

    HWND window_ = NULL;
};

TEST_F(GlyphRendererTest, FontBytesDrawTheirTwoPixels)
{
    // Low nibble is the left pixel; indices 0 and 15 leave the black background.
    struct {
        uint8_t value;
        COLORREF left, right;
    } cases[] = {
        {0x31, 0xF8F8F8, 0x404040},
        {0x1F, 0x000000, 0xF8F8F8},
        {0x00, 0x000000, 0x000000},
        {0xFF, 0x000000, 0x000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "font byte 0x" << std::hex << int(c.value));
        FillGlyph(ReferenceImage, 5, c.value);
        TextOrigin = {20, 30};
        const standin::Canvas& canvas = Paint([](HDC hdc) { DrawGlyph(hdc, 0, 0, 5); });
        for (int y = 0; y < 18; ++y) {
            for (int x = 0; x < 10; ++x) {
                COLORREF expected = x >= 8 || y >= 16 ? 0x000000 : x % 2 == 0 ? c.left : c.right;
                ASSERT_EQ(canvas.At(20 + x, 30 + y), expected) << "pixel " << x << "," << y;
            }
        }
    }
}

TEST_F(GlyphRendererTest, EveryColourIndexHasItsGrey)
{
    const COLORREF expected[16] = {0,        0xF8F8F8, 0xF8F8F8, 0x404040, 0x484848, 0x585858, 0x888888, 0xB8B8B8,
                                   0xD0D0D0, 0x606060, 0xA0A0A0, 0xD8D8D8, 0xE8E8E8, 0xE8E8E8, 0xF8F8F8, 0};
    // Glyph 0, row r of the top tile: colour index r in its left pixel, r + 8 in its third.
    int32_t top = GlyphTileOffset(0);
    for (int r = 0; r < 8; ++r) {
        ReferenceImage.bytes[top + 4 * r] = static_cast<uint8_t>(r);
        ReferenceImage.bytes[top + 4 * r + 1] = static_cast<uint8_t>(r + 8);
    }
    TextOrigin = {0, 0};
    const standin::Canvas& canvas = Paint([](HDC hdc) { DrawGlyph(hdc, 0, 0, 0); });
    for (int r = 0; r < 8; ++r) {
        SCOPED_TRACE(testing::Message() << "row " << r);
        EXPECT_EQ(canvas.At(0, r), expected[r]);
        EXPECT_EQ(canvas.At(2, r), expected[r + 8]);
    }
}

// Glyph codes and the tiles, counted from FontSheetBase, that hold them.
const struct {
    int code;
    int topTile, bottomTile;
} GlyphTiles[] = {{0, 0, 32}, {21, 21, 53}, {33, 65, 97}, {92, 156, 188}, {255, 479, 511}};

TEST_F(GlyphRendererTest, TileAddressesOfGlyphCodes)
{
    for (const auto& c : GlyphTiles) {
        SCOPED_TRACE(testing::Message() << "code " << c.code);
        EXPECT_EQ(GlyphTileOffset(c.code), FontSheetBase + 32 * c.topTile);
        EXPECT_EQ(GlyphTileOffset(c.code) + TileRowBytes, FontSheetBase + 32 * c.bottomTile);
    }
}

TEST_F(GlyphRendererTest, GlyphIsReadFromTheShownImageOnly)
{
    // A mark in the first byte of the top tile and the last byte of the bottom
    // tile, in WorkingImage only: the reference view stays black.
    for (const auto& c : GlyphTiles) {
        SCOPED_TRACE(testing::Message() << "code " << c.code);
        ResetImages();
        WorkingImage.bytes[FontSheetBase + 32 * c.topTile] = 0x03;
        WorkingImage.bytes[FontSheetBase + 32 * c.bottomTile + 31] = 0x70;
        TextOrigin = {40, 50};
        int code = c.code;

        ViewState.showWorking = 0;
        const standin::Canvas& reference = Paint([code](HDC hdc) { DrawGlyph(hdc, 1, 2, code); });
        EXPECT_EQ(reference.At(60, 68), 0x000000u);
        EXPECT_EQ(reference.At(67, 83), 0x000000u);

        ViewState.showWorking = 1;
        const standin::Canvas& working = Paint([code](HDC hdc) { DrawGlyph(hdc, 1, 2, code); });
        // Cell (1, 2) starts at (40 + 20, 50 + 18).
        EXPECT_EQ(working.At(60, 68), 0x404040u);
        EXPECT_EQ(working.At(67, 83), 0xB8B8B8u);
        int lit = 0;
        for (COLORREF pixel : working.pixels)
            lit += pixel != 0;
        EXPECT_EQ(lit, 2);
    }
}

TEST_F(GlyphRendererTest, CellPositionsFollowTheOrigin)
{
    // Top-left and bottom-right pixel of the glyph in each cell.
    FillGlyph(ReferenceImage, 7, 0x11);
    struct {
        int line, column;
        int x, y;
    } cases[] = {{0, 0, 100, 10}, {0, 9, 190, 10}, {29, 9, 190, 532}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << c.line << "," << c.column);
        TextOrigin = {100, 10};
        int line = c.line, column = c.column;
        const standin::Canvas& canvas = Paint([line, column](HDC hdc) { DrawGlyph(hdc, line, column, 7); });
        EXPECT_EQ(canvas.At(c.x, c.y), 0xF8F8F8u);
        EXPECT_EQ(canvas.At(c.x + 7, c.y + 15), 0xF8F8F8u);
        EXPECT_EQ(canvas.At(c.x - 1, c.y), 0x000000u);
        EXPECT_EQ(canvas.At(c.x + 8, c.y + 15), 0x000000u);
        EXPECT_EQ(canvas.At(c.x + 7, c.y + 16), 0x000000u);
    }
}

TEST_F(GlyphRendererTest, GlyphOutsideTheWindowStillSetsEveryPixel)
{
    // The renderer leaves clipping to the device context.
    FillGlyph(ReferenceImage, 3, 0x11);
    TextOrigin = {100, 10};
    uint64_t before = 0;
    uint64_t after = 0;
    Paint([&](HDC hdc) {
        before = standin::SetPixelCount();
        DrawGlyph(hdc, 100, 100, 3);
        after = standin::SetPixelCount();
    });
    EXPECT_EQ(after - before, 128u);
}

TEST_F(GlyphRendererTest, CodesOutsideTheSheetDrawNothing)
{
    // Beyond code 255 the sheet would reach past what the font owns.
    for (int i = FontSheetBase; i < RomImageSize; ++i)
        ReferenceImage.bytes[i] = 0x11;
    TextOrigin = {0, 0};
    uint64_t count = 0;
    Paint([&](HDC hdc) {
        uint64_t before = standin::SetPixelCount();
        DrawGlyph(hdc, 0, 0, 256);
        DrawGlyph(hdc, 0, 0, -1);
        DrawGlyph(hdc, 0, 0, 1 << 20);
        count = standin::SetPixelCount() - before;
    });
    EXPECT_EQ(count, 0u);
}

TEST_F(GlyphRendererTest, CellsInsideTheClientArea)
{
    // A cell counts when any of its 10 x 18 pixels is inside.
    struct {
        RECT client;
        CellArea expected;
    } cases[] = {
        {{0, 0, 792, 573}, {0, 32, 0, 70}},
        {{0, 0, 800, 550}, {0, 30, 0, 70}},
        {{0, 0, 801, 551}, {0, 31, 0, 71}},
        {{0, 0, 100, 10}, {0, 0, 0, 0}},
        {{0, 0, 101, 11}, {0, 1, 0, 1}},
        {{0, 0, 0, 0}, {0, 0, 0, 0}},
        {{120, 46, 300, 100}, {2, 5, 2, 20}},
    };
    TextOrigin = {100, 10};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.client.right << "x" << c.client.bottom);
        CellArea area = CellsInside(c.client);
        EXPECT_EQ(area.firstLine, c.expected.firstLine);
        EXPECT_EQ(area.endLine, c.expected.endLine);
        EXPECT_EQ(area.firstColumn, c.expected.firstColumn);
        EXPECT_EQ(area.endColumn, c.expected.endColumn);
    }
}

}  // namespace
