// The user, as tests play them: keys, clicks on buttons, choices in lists and
// the close box, each reaching the program as real input would.
#include "platform/standin/model.h"

using standin::model::Window;
using standin::model::WindowKind;

// WM_KEYDOWN's lParam for one key press: a repeat count of 1.
static const LPARAM KeyDownFlags = 1;

static bool TakesInput(HWND window)
{
    return IsWindow(window) && IsWindowEnabled(window) && IsWindowEnabled(standin::model::TopLevelOf(window));
}

// Keys go where the focus is: to the focused control of a dialog, and past a
// window that takes no input (the owner of an open dialog) to the focus.
static HWND KeyTarget(HWND window)
{
    HWND focus = GetFocus();
    if (!TakesInput(window))
        return TakesInput(focus) ? focus : nullptr;
    if (standin::model::DialogOf(window) == window && focus && standin::model::DialogOf(focus) == window)
        return focus;
    return window;
}

void standin::PressKey(HWND window, int virtualKey)
{
    HWND target = KeyTarget(window);
    if (!target)
        return;
    if (model::DialogManagerKey(target, static_cast<WPARAM>(virtualKey)))
        return;
    PostMessageA(target, WM_KEYDOWN, static_cast<WPARAM>(virtualKey), KeyDownFlags);
}

// The control `controlId` of `dialog` when it is of `kind` and can be clicked.
static HWND ClickableControl(HWND dialog, int controlId, WindowKind kind)
{
    HWND control = GetDlgItem(dialog, controlId);
    Window* record = standin::model::FindRecord(control);
    if (!record || record->kind != kind || !(record->style & WS_VISIBLE) || !TakesInput(control))
        return nullptr;
    if (standin::model::DialogOf(control) == dialog && standin::model::DialogOver(dialog))
        return nullptr;
    return control;
}

bool standin::ClickButton(HWND dialog, int controlId)
{
    HWND button = ClickableControl(dialog, controlId, WindowKind::Button);
    if (!button)
        return false;
    SetFocus(button);  // a push button takes the focus when clicked
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(controlId, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    return true;
}

void standin::SelectListItem(HWND dialog, int controlId, int index)
{
    HWND list = ClickableControl(dialog, controlId, WindowKind::ComboBox);
    if (!list)
        return;
    SetFocus(list);
    SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(controlId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

std::vector<std::string> standin::ListItems(HWND dialog, int controlId)
{
    Window* record = model::FindRecord(GetDlgItem(dialog, controlId));
    return record ? record->items : std::vector<std::string>();
}

void standin::ClickCloseBox(HWND window)
{
    if (!TakesInput(window) || !(WindowStyle(window) & WS_SYSMENU))
        return;
    SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
}
