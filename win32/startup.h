// Start-up of the script view and the program's message loop, apart from
// the entry point so that the paint benchmark can start the program as it
// starts itself.
#pragma once

#include "editor/window_table.h"
#include "platform/win32.h"

// The program's instance handle, stored first thing at start-up; the string
// editor dialog is created with it.
extern HINSTANCE ProgramInstance;

// The table the window reads and writes the working image through, loaded
// at start-up; its table null for the game's own.
extern WindowTable ScriptTable;

// Registers the window class, creates the main window hidden, loads both
// images (their warnings owned by the window), sets the view to page 0 of
// the reference image, loads the working image's table file (one warning
// when it is there but fails to read, one when the folder holds table files
// the window does not use) and shows the window with `showCommand`, painting
// page 0. Returns the main window, or NULL after an
// error box when the class or the window cannot be made; then no file has
// been opened.
HWND StartScriptView(HINSTANCE instance, int showCommand);

// Takes and dispatches messages until WM_QUIT; returns its exit code.
int RunMessageLoop();
