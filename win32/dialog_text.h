// Reading and setting the text of the string editor's controls, and its
// message boxes, in the UTF-8 of the editor's boxes: every control text of
// the dialog passes through here.
#pragma once

#include "platform/win32.h"

#include <string>

// The whole text of a control of a Unicode dialog, read and written through
// the wide calls, as UTF-8: every letter, whatever the system's code page.
std::string ReadControlUtf8(HWND dialog, int controlId);
void WriteControlUtf8(HWND dialog, int controlId, const std::string& text);

// Adds the UTF-8 `text` as the last item of the list `listId`.
void AddListItemUtf8(HWND dialog, int listId, const std::string& text);

// A message box of the UTF-8 `text`, through the wide call.
int MessageBoxUtf8(HWND owner, const std::string& text, const char* caption, UINT type);
