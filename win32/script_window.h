// The main window: its class and its procedure.
#pragma once

#include "platform/win32.h"
#include "view/view_state.h"

// The view of the one main window: set by start-up, changed by the arrow
// keys, its page starts recorded by each paint.
extern ScriptViewState ViewState;

// The window class name, which is also the caption of the program's error boxes.
extern const char ScriptWindowClassName[];
// The main window's title; it stays the same whichever image is shown.
extern const char ScriptWindowTitle[];
// Outer size of the main window, frame and caption included.
constexpr int ScriptWindowWidth = 800;
constexpr int ScriptWindowHeight = 600;

// The filled window class of the main window, ready for RegisterClassA.
WNDCLASSA ScriptWindowClass(HINSTANCE instance);

LRESULT CALLBACK ScriptWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
