// Reading and setting the text of the string editor's controls. The script's
// characters are Windows-1252 whatever the system's ANSI code page, so every
// control text of the dialog passes through here.
#pragma once

#include "platform/win32.h"

// The longest text, with its terminating zero, that WriteControlText passes
// on whole on a system whose ANSI code page is not Windows-1252.
constexpr int ControlTextCapacity = 4096;

// Copies at most `limit` - 1 characters of the control's text, as
// Windows-1252, and a terminating zero into `text` (which holds `limit` bytes).
void ReadControlText(HWND dialog, int controlId, char* text, int limit);

// Replaces the control's whole text with the zero-terminated Windows-1252 `text`.
void WriteControlText(HWND dialog, int controlId, const char* text);
