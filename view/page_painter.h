// Paints the main window: black background, the sample line in the
// platform's font, and one page of script in the game's font.
#pragma once

#include "platform/win32.h"

// Client position and length of the sample line of Windows-1252 characters.
constexpr int SampleLineX = 10;
constexpr int SampleLineY = 600;
constexpr int SampleLineLength = 60;

// Fills `line` with the 30 characters 0xE0 to 0xFD, each followed by a space.
void BuildSampleLine(char (&line)[SampleLineLength]);

// Serves WM_PAINT of the main window: paints page ViewState.pageIndex of the
// shown image and records the page starts it works out.
void PaintScriptPage(HWND hwnd);
