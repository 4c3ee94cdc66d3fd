// Painting: each window's client area is a canvas of COLORREF pixels; device
// contexts from BeginPaint draw into it, clipped to it.
#include "platform/standin/model.h"

#include <algorithm>
#include <cstdio>

using standin::model::Window;

namespace {

// One paint in progress: the window it belongs to and the canvas it draws on.
struct DeviceContext {
    // BeginPaint stores the handle it was given; EndPaint and ReleaseDeviceContexts match against
    // it before they free the slot.
    HWND window;
    // Points into the window's record and is not owned, so the slot must be freed before that
    // record goes away.
    standin::Canvas* canvas;
    // False marks a free slot, which BeginPaint may take.
    bool inUse;
};

}  // namespace

// Handles of device contexts are DeviceContextBase + slot; of stock brushes,
// StockBrushBase + the stock object number.
static const uintptr_t DeviceContextBase = 0x0DC00000;
static const uintptr_t StockBrushBase = 0x00B70000;
static const int MaxDeviceContexts = 16;

// The colours of the stock brushes WHITE_BRUSH to BLACK_BRUSH; NULL_BRUSH paints nothing.
static const COLORREF StockBrushColours[] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128),
                                             RGB(64, 64, 64), RGB(0, 0, 0)};
static const COLORREF Black = RGB(0, 0, 0);

// Paints in progress, by slot; written by BeginPaint and EndPaint.
static DeviceContext DeviceContexts[MaxDeviceContexts];
// Every SetPixel call since the last Reset, clipped or not.
static uint64_t SetPixelCalls = 0;
// Every TextOutA call since the last Reset.
static std::vector<standin::TextOutRecord> TextOutRecords;

// Maps a handle back to its slot, or to nullptr when the handle is out of range or its slot is
// free, as it is after EndPaint.
static DeviceContext* FindDeviceContext(HDC dc)
{
    // The subtraction is unsigned, so a handle below the base, null included, wraps to a huge slot
    // number and fails the single range check. 0x0DC00003 gives slot 3.
    uintptr_t slot = reinterpret_cast<uintptr_t>(dc) - DeviceContextBase;
    if (slot >= static_cast<uintptr_t>(MaxDeviceContexts) || !DeviceContexts[slot].inUse)
        return nullptr;
    return &DeviceContexts[slot];
}

static RECT ClientRect(const Window& window)
{
    return {0, 0, window.canvas.width, window.canvas.height};
}

// Right and bottom edges are exclusive, as in Win32 rectangles.
static RECT Intersect(const RECT& a, const RECT& b)
{
    RECT result = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                   std::min(a.bottom, b.bottom)};
    // Rectangles that do not meet would come out inverted: left 0 to 10 against 12 to 20 gives
    // left 12, right 10. They become all zeros, so callers can loop over the result without
    // another check.
    if (result.left >= result.right || result.top >= result.bottom)
        result = {0, 0, 0, 0};
    return result;
}

static bool IsEmpty(const RECT& rect)
{
    return rect.left >= rect.right || rect.top >= rect.bottom;
}

// Clips to the canvas first, so callers may pass a rectangle that reaches outside it or is empty.
static void Fill(standin::Canvas& canvas, const RECT& rect, COLORREF colour)
{
    RECT area = Intersect(rect, {0, 0, canvas.width, canvas.height});
    for (LONG y = area.top; y < area.bottom; ++y) {
        // Rows lie one after another without padding: pixel (x, y) is at y * width + x.
        COLORREF* row = &canvas.pixels[static_cast<size_t>(y) * canvas.width];
        std::fill(row + area.left, row + area.right, colour);
    }
}

void standin::model::CreateCanvas(Window& window, int width, int height)
{
    window.canvas.width = width;
    window.canvas.height = height;
    // Replaces whatever the canvas held. The size is multiplied as size_t, so neither dimension
    // may be negative here.
    window.canvas.pixels.assign(static_cast<size_t>(width) * height, window.hasBackground ? window.background : Black);
}

// Returns the first match in the order of AllWindows. The same window comes back on each call
// until its update rectangle is validated, which BeginPaint does.
HWND standin::model::NextWindowToPaint()
{
    for (Window* window : AllWindows()) {
        if (window->needsPaint && IsWindowVisible(window->handle))
            return window->handle;
    }
    return nullptr;
}

void standin::model::Invalidate(Window& window, const RECT* rect, bool erase)
{
    RECT area = rect ? Intersect(*rect, ClientRect(window)) : ClientRect(window);
    // A rectangle outside the client area changes nothing, not even the erase flag.
    if (IsEmpty(area))
        return;
    // Only one rectangle is kept, so a second invalidation grows it to the box around both: {0, 0,
    // 10, 10} and {50, 50, 60, 60} become {0, 0, 60, 60}.
    if (window.needsPaint) {
        const RECT& old = window.updateRect;
        area = {std::min(old.left, area.left), std::min(old.top, area.top), std::max(old.right, area.right),
                std::max(old.bottom, area.bottom)};
    }
    window.updateRect = area;
    window.needsPaint = true;
    // Once asked for, erasing stays pending until Validate, even if later calls pass false.
    window.needsErase = window.needsErase || erase;
}

void standin::model::Validate(Window& window)
{
    window.needsPaint = false;
    window.needsErase = false;
    window.updateRect = {0, 0, 0, 0};
}

bool standin::model::EraseWithClassBrush(Window& window)
{
    // Without a class background the canvas is left as it is, and the caller learns that nothing
    // was erased.
    if (!window.hasBackground)
        return false;
    Fill(window.canvas, ClientRect(window), window.background);
    return true;
}

void standin::model::ReleaseDeviceContexts(HWND window)
{
    // Goes through all slots, because one window can hold several paints at once.
    for (DeviceContext& dc : DeviceContexts) {
        if (dc.inUse && dc.window == window)
            dc = {nullptr, nullptr, false};
    }
}

bool standin::model::BrushColour(HBRUSH brush, COLORREF* colour)
{
    // NULL_BRUSH follows BLACK_BRUSH, so its index is 5, just past the five colours, and it is
    // refused here. A caller that accepts it must test for it first, as FillRect does.
    uintptr_t index = reinterpret_cast<uintptr_t>(brush) - StockBrushBase;
    if (index >= sizeof StockBrushColours / sizeof StockBrushColours[0])
        return false;
    *colour = StockBrushColours[index];
    return true;
}

void standin::model::ResetPainting()
{
    for (DeviceContext& dc : DeviceContexts)
        dc = {nullptr, nullptr, false};
    SetPixelCalls = 0;
    TextOutRecords.clear();
}

BOOL WINAPI InvalidateRect(HWND window, const RECT* rect, BOOL erase)
{
    // A null window invalidates every window in full; the rectangle is ignored then.
    if (!window) {
        for (Window* record : standin::model::AllWindows())
            standin::model::Invalidate(*record, nullptr, erase != FALSE);
        return TRUE;
    }
    Window* record = standin::model::FindRecord(window);
    if (!record)
        return FALSE;
    standin::model::Invalidate(*record, rect, erase != FALSE);
    return TRUE;
}

// The device context draws on the whole client area, whatever part of it is
// invalid; rcPaint tells the invalid part.
HDC WINAPI BeginPaint(HWND window, LPPAINTSTRUCT paint)
{
    Window* record = standin::model::FindRecord(window);
    if (!record || !paint)
        return nullptr;
    int slot = 0;
    while (slot < MaxDeviceContexts && DeviceContexts[slot].inUse)
        ++slot;
    if (slot == MaxDeviceContexts) {
        std::fprintf(stderr, "standin: more than %d paints in progress at once\n", MaxDeviceContexts);
        return nullptr;
    }
    DeviceContexts[slot] = {window, &record->canvas, true};
    HDC dc = reinterpret_cast<HDC>(DeviceContextBase + static_cast<uintptr_t>(slot));
    ++record->beginPaints;
    // The erase flag and the area must be read before Validate clears them.
    bool erase = record->needsErase;
    // A paint begun with nothing invalid gets the whole client area.
    RECT area = record->needsPaint ? record->updateRect : ClientRect(*record);
    // Validating before WM_ERASEBKGND goes out means that an invalidation made by its handler
    // stays pending and leads to another paint.
    standin::model::Validate(*record);
    *paint = PAINTSTRUCT();
    paint->hdc = dc;
    paint->rcPaint = area;
    // A handler that returns zero has not erased, so fErase tells the painter to do it. The record
    // is not used after this call.
    if (erase)
        paint->fErase = SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    return dc;
}

BOOL WINAPI EndPaint(HWND window, const PAINTSTRUCT* paint)
{
    if (!paint)
        return FALSE;
    DeviceContext* dc = FindDeviceContext(paint->hdc);
    // Frees the slot only for the window that began the paint; the result is TRUE either way.
    if (dc && dc->window == window)
        *dc = {nullptr, nullptr, false};
    return TRUE;
}

HGDIOBJ WINAPI GetStockObject(int object)
{
    if (object < WHITE_BRUSH || object > NULL_BRUSH)
        return nullptr;
    return reinterpret_cast<HGDIOBJ>(StockBrushBase + static_cast<uintptr_t>(object));
}

int WINAPI FillRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    DeviceContext* dc = FindDeviceContext(hdc);
    COLORREF colour = 0;
    if (!dc || !rect)
        return 0;
    // Must come before BrushColour, which refuses this brush. Painting nothing still counts as
    // success.
    if (reinterpret_cast<uintptr_t>(brush) == StockBrushBase + NULL_BRUSH)
        return 1;
    if (!standin::model::BrushColour(brush, &colour))
        return 0;
    Fill(*dc->canvas, *rect, colour);
    return 1;
}

static bool OnCanvas(const standin::Canvas& canvas, int x, int y)
{
    // A negative coordinate turns into a huge unsigned value, so one comparison per axis checks
    // both ends: -1 becomes 4294967295.
    return static_cast<unsigned>(x) < static_cast<unsigned>(canvas.width) &&
           static_cast<unsigned>(y) < static_cast<unsigned>(canvas.height);
}

// The renderer sets every glyph pixel through here: one bounds check and a store.
COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color)
{
    ++SetPixelCalls;
    DeviceContext* dc = FindDeviceContext(hdc);
    if (!dc)
        return CLR_INVALID;
    standin::Canvas& canvas = *dc->canvas;
    if (!OnCanvas(canvas, x, y))
        return CLR_INVALID;
    // Clearing the top byte keeps a stored colour from ever equalling CLR_INVALID, which has all
    // bits set.
    color &= 0x00FFFFFF;
    canvas.pixels[static_cast<size_t>(y) * static_cast<size_t>(canvas.width) + static_cast<size_t>(x)] = color;
    return color;
}

COLORREF WINAPI GetPixel(HDC hdc, int x, int y)
{
    DeviceContext* dc = FindDeviceContext(hdc);
    if (!dc)
        return CLR_INVALID;
    const standin::Canvas& canvas = *dc->canvas;
    if (!OnCanvas(canvas, x, y))
        return CLR_INVALID;
    return canvas.At(x, y);
}

BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR text, int count)
{
    if (!FindDeviceContext(hdc) || count < 0 || (count > 0 && !text))
        return FALSE;
    // Only records the call; no pixel changes. The count sets the length, not a terminator, and a
    // null text is allowed when the count is zero.
    TextOutRecords.push_back({x, y, std::string(text ? text : "", static_cast<size_t>(count))});
    return TRUE;
}

const standin::Canvas& standin::ClientCanvas(HWND window)
{
    // Static, so the reference returned for an unknown window stays valid.
    static const Canvas NoCanvas;
    Window* record = model::FindRecord(window);
    return record ? record->canvas : NoCanvas;
}

void standin::SetClientSize(HWND window, int width, int height)
{
    Window* record = model::FindRecord(window);
    if (!record)
        return;
    width = std::max(width, 0);
    height = std::max(height, 0);
    Canvas& canvas = record->canvas;
    int oldWidth = canvas.width, oldHeight = canvas.height;
    // Pixels outside the old canvas start black; the loop below keeps the overlap at the top left.
    std::vector<COLORREF> pixels(static_cast<size_t>(width) * height, Black);
    for (int y = 0; y < std::min(height, oldHeight); ++y) {
        const COLORREF* from = &canvas.pixels[static_cast<size_t>(y) * oldWidth];
        std::copy(from, from + std::min(width, oldWidth), &pixels[static_cast<size_t>(y) * width]);
    }
    // Only the contents are swapped. The Canvas object stays where it is, so a device context's
    // pointer to it still holds.
    canvas.pixels.swap(pixels);
    canvas.width = width;
    canvas.height = height;
    bool redrawAll = ((record->classStyle & CS_HREDRAW) && width != oldWidth) ||
                     ((record->classStyle & CS_VREDRAW) && height != oldHeight);
    if (redrawAll) {
        model::Invalidate(*record, nullptr, true);
    } else {
        // Without the redraw styles only the newly uncovered strips need painting.
        if (width > oldWidth) {
            // Growing from 100x50 to 120x60 gives the strips {100, 0, 120, 60} and {0, 50, 120,
            // 60}, which Invalidate joins into the whole client area.
            RECT strip = {oldWidth, 0, width, height};
            model::Invalidate(*record, &strip, true);
        }
        if (height > oldHeight) {
            RECT strip = {0, oldHeight, width, height};
            model::Invalidate(*record, &strip, true);
        }
    }
    // Sent last, so the handler sees the new canvas and the pending update. It is sent even when
    // the size is unchanged.
    SendMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
}

// Returns the live list, which grows with TextOutA and is emptied by ResetPainting.
const std::vector<standin::TextOutRecord>& standin::TextOuts()
{
    return TextOutRecords;
}

bool standin::NeedsPaint(HWND window)
{
    Window* record = model::FindRecord(window);
    return record && record->needsPaint;
}

uint64_t standin::SetPixelCount()
{
    return SetPixelCalls;
}
