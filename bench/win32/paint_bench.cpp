// kestovar-paint-bench: how long the real main window takes to paint a page.
// It starts the script view as the program does, in the current folder (which
// must hold both image files, or the load warnings would wait for a user), and
// times full repaints of page 0 for three kinds of page: the images as loaded,
// a page whose first line is one very long script string, and two zero images,
// where page 0 is a single line of almost four million spaces.
#include "platform/win32.h"
#include "rom/char_table.h"
#include "rom/rom_layout.h"
#include "win32/startup.h"
#include "win32/window_document.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

// Full repaints timed for each kind of page.
static const int RepaintCount = 30;
// Character units of the long line: far more than fit across the window.
static const int32_t LongLineUnits = 200000;

// Lets the window system take what the last paint left (Wine copies the
// window's pixels to the screen from the message loop), outside the timing.
static void TakePendingMessages()
{
    MSG message;
    while (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// Milliseconds of each of `count` repaints of the whole client area, each
// served at once by WM_PAINT through the window procedure.
static std::vector<double> TimeRepaints(HWND window, int count)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        TakePendingMessages();
        LARGE_INTEGER start;
        LARGE_INTEGER end;
        QueryPerformanceCounter(&start);
        InvalidateRect(window, NULL, TRUE);
        UpdateWindow(window);
        QueryPerformanceCounter(&end);
        times.push_back(1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) /
                        static_cast<double>(frequency.QuadPart));
    }
    TakePendingMessages();
    return times;
}

static void Report(const char* page, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    double median = times.size() % 2 ? times[times.size() / 2]
                                     : (times[times.size() / 2 - 1] + times[times.size() / 2]) / 2;
    std::printf("%-44s %3zu paints  median %9.2f ms  worst %9.2f ms\n", page, times.size(), median, times.back());
    std::fflush(stdout);
}

// Page 0's first line becomes one script string of `units` letters, a to z
// over and over, closed by a control unit. Lines are judged in
// ReferenceImage, so that is the image changed.
static void WriteLongFirstLine(RomImage& image, int32_t units)
{
    const uint8_t firstSmallLetter = TextToRomCode('a');
    for (int32_t i = 0; i < units; ++i) {
        image.bytes[FirstPageOffset + 2 * i] = static_cast<uint8_t>(firstSmallLetter + i % 26);
        image.bytes[FirstPageOffset + 2 * i + 1] = 0;
    }
    image.bytes[FirstPageOffset + 2 * units] = 0xFF;
    image.bytes[FirstPageOffset + 2 * units + 1] = 0xFF;
}

int main()
{
    HWND window = StartScriptView(GetModuleHandleA(NULL), SW_SHOWNORMAL);
    if (!window) {
        std::fprintf(stderr, "the script view did not start\n");
        return 1;
    }
    RECT client;
    GetClientRect(window, &client);
    std::printf("client area %ld x %ld, %d repaints of page 0 each\n", client.right - client.left,
                client.bottom - client.top, RepaintCount);

    Report("images of the current folder", TimeRepaints(window, RepaintCount));

    WriteLongFirstLine(ReferenceImage, LongLineUnits);
    char name[64];
    std::snprintf(name, sizeof name, "first line of %d character units", static_cast<int>(LongLineUnits));
    Report(name, TimeRepaints(window, RepaintCount));

    ResetImages();
    std::snprintf(name, sizeof name, "zero images: first line of %d units",
                  static_cast<int>((RomImageSize - FirstPageOffset) / 2));
    Report(name, TimeRepaints(window, RepaintCount));

    DestroyWindow(window);
    TakePendingMessages();
    return 0;
}
