// Reading and setting the text of the string editor's controls. The script's
// characters are Windows-1252 whatever the system's ANSI code page, so every
// control text of the dialog passes through here.
#pragma once

#include "platform/win32.h"

#include <string>

// At most the first `limit` characters of the control's text, as Windows-1252.
std::string ReadControlText(HWND dialog, int controlId, int limit);

// Replaces the control's whole text with the Windows-1252 `text`.
void WriteControlText(HWND dialog, int controlId, const std::string& text);
