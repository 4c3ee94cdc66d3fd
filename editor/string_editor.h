// The modal string editor dialog: find a script string in WorkingImage,
// overwrite it in place and save the working file.
#pragma once

#include "platform/win32.h"

#include <cstdint>

INT_PTR CALLBACK StringEditorDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// One Search (from offset 0, enabling Find Next) or Find Next (from the end
// of CurrentString): finds the find box's text in WorkingImage and shows the
// enclosing string, or warns that it was not found.
void RunSearch(HWND dialog, int32_t start, bool enableFindNext);

// Appends the character chosen in `listId` (or nothing) to the end of the
// first `editLimit` - 1 characters of the edit box `editId`.
void AppendSpecialCharacter(HWND dialog, int editId, int listId, int editLimit);

// Writes the modify box's text over CurrentString in WorkingImage.
void ReplaceCurrentString(HWND dialog);
