// Which of the string editor's commands each control of its dialog gives.
// Standard C++ over the dialog's ids, so that the map is checked natively.
#pragma once

#include "editor/string_editor.h"

// The ids the window system gives the dialog's OK and Cancel buttons (Enter
// and Escape act on them); the other controls' ids are in res/resource.h.
constexpr int OkButtonId = 1;
constexpr int CancelButtonId = 2;

// The command of the button with `controlId`; false for any other control
// (the notifications of the boxes and lists), which the dialog leaves alone.
bool EditorCommandOfControl(int controlId, EditorCommand* command);
