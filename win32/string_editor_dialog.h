// The modal string editor dialog: find a script string in WorkingImage,
// overwrite it in place and save the working file.
#pragma once

#include "platform/win32.h"

INT_PTR CALLBACK StringEditorDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
