// A fresh stand-in for each test, and a window class whose procedure records
// every message it gets, so that tests can see what the model sends.
#pragma once

#include "platform/standin/standin.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace standin_testing {

struct Received {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Messages the recording procedure got, oldest first.
inline std::vector<Received>& Log()
{
    static std::vector<Received> log;
    return log;
}

// What the recording window does on WM_PAINT; empty leaves it to DefWindowProcA.
inline std::function<void(HWND)>& OnPaint()
{
    static std::function<void(HWND)> onPaint;
    return onPaint;
}

inline LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Log().push_back({window, message, wParam, lParam});
    if (message == WM_PAINT && OnPaint()) {
        OnPaint()(window);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The messages of `message` kind in the log, in order.
inline std::vector<Received> Logged(UINT message)
{
    std::vector<Received> found;
    for (const Received& received : Log()) {
        if (received.message == message)
            found.push_back(received);
    }
    return found;
}

class StandinTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        standin::Reset();
        Log().clear();
        OnPaint() = nullptr;
    }
    void TearDown() override
    {
        standin::Reset();
        OnPaint() = nullptr;
    }

    // Registers the recording class once per test and makes a hidden window of it.
    HWND MakeWindow(UINT classStyle = 0, int brush = BLACK_BRUSH, DWORD style = WS_OVERLAPPEDWINDOW,
                    int width = 800, int height = 600)
    {
        WNDCLASSA windowClass = {};
        windowClass.style = classStyle;
        windowClass.lpfnWndProc = RecordingProc;
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(brush));
        windowClass.lpszClassName = "Recorder";
        RegisterClassA(&windowClass);  // a second call in one test fails, and the first class serves
        return CreateWindowExA(0, "Recorder", "Recorder window", style, CW_USEDEFAULT, CW_USEDEFAULT, width,
                               height, NULL, NULL, GetModuleHandleA(NULL), NULL);
    }
};

}  // namespace standin_testing
