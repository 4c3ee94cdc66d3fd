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

// The same for the UTF-8 boxes of a dialog that works through a table file
// (created Unicode, so that its boxes hold any letter): the whole text, read
// and written through the wide calls.
std::string ReadControlUtf8(HWND dialog, int controlId);
void WriteControlUtf8(HWND dialog, int controlId, const std::string& text);

// A message box of the UTF-8 `text`, through the wide call.
int MessageBoxUtf8(HWND owner, const std::string& text, const char* caption, UINT type);
