// Dialogs built from the templates of the resource script: creation, the
// modal loop, EndDialog, and the dialog manager's default handling and keys.
#include "platform/standin/model.h"

#include <algorithm>
#include <cstdlib>
#include <map>

using standin::model::Take;
using standin::model::Window;
using standin::model::WindowKind;

namespace {

// What is known of a dialog from its creation on, also after it is destroyed.
struct DialogOutcome {
    bool ended = false;
    INT_PTR result = 0;
    HWND disabledOwner = nullptr;  // the owner a modal dialog disabled and gives back when it ends
};

}  // namespace

// Dialog units to pixels, from the base units of the dialog font.
static const int BaseUnitX = 7;
static const int BaseUnitY = 15;
static const DWORD ButtonTypeMask = 0x000F;

// Every dialog made since the last Reset, by handle; written by creation and EndDialog.
static std::map<HWND, DialogOutcome> Outcomes;
// Dialogs that have not ended, in creation order; the last is ActiveDialog().
static std::vector<HWND> OpenDialogs;

static int PixelsX(int dialogUnits)
{
    return dialogUnits * BaseUnitX / 4;
}

static int PixelsY(int dialogUnits)
{
    return dialogUnits * BaseUnitY / 8;
}

static bool IsDialog(HWND window)
{
    Window* record = standin::model::FindRecord(window);
    return record && record->kind == WindowKind::Dialog;
}

HWND standin::model::DialogOf(HWND window)
{
    Window* record = FindRecord(window);
    if (!record)
        return nullptr;
    if (record->kind == WindowKind::Dialog)
        return window;
    if ((record->style & WS_CHILD) && IsDialog(record->parent))
        return record->parent;
    return nullptr;
}

bool standin::model::DialogOver(HWND dialog)
{
    auto found = Outcomes.find(dialog);
    return !IsWindow(dialog) || found == Outcomes.end() || found->second.ended;
}

void standin::model::ResetDialogs()
{
    Outcomes.clear();
    OpenDialogs.clear();
}

static void ForgetOpenDialog(HWND dialog)
{
    OpenDialogs.erase(std::remove(OpenDialogs.begin(), OpenDialogs.end(), dialog), OpenDialogs.end());
}

static bool IsPushButton(HWND window)
{
    Window* record = standin::model::FindRecord(window);
    if (!record || record->kind != WindowKind::Button)
        return false;
    DWORD type = record->style & ButtonTypeMask;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

static bool TakesTab(HWND control)
{
    DWORD style = standin::WindowStyle(control);
    return (style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// The controls Tab moves through, in tab order.
static std::vector<HWND> TabStops(HWND dialog)
{
    std::vector<HWND> stops;
    for (HWND control : standin::model::ChildrenOf(dialog)) {
        if (TakesTab(control))
            stops.push_back(control);
    }
    return stops;
}

// The control that gets the focus when the dialog starts: its first tab stop.
static HWND FirstTabStop(HWND dialog)
{
    std::vector<HWND> stops = TabStops(dialog);
    return stops.empty() ? nullptr : stops.front();
}

static void MoveFocusToNextTabStop(HWND dialog)
{
    std::vector<HWND> stops = TabStops(dialog);
    if (stops.empty())
        return;
    auto current = std::find(stops.begin(), stops.end(), GetFocus());
    auto next = current == stops.end() || current + 1 == stops.end() ? stops.begin() : current + 1;
    SetFocus(*next);
}

// Enter presses the push button with the focus, or else the default button.
static void PressDefaultButton(HWND dialog)
{
    HWND button = nullptr;
    if (IsPushButton(GetFocus()) && standin::model::DialogOf(GetFocus()) == dialog)
        button = GetFocus();
    for (HWND control : standin::model::ChildrenOf(dialog)) {
        if (!button && IsPushButton(control) && (standin::WindowStyle(control) & ButtonTypeMask) == BS_DEFPUSHBUTTON)
            button = control;
    }
    if (button && !IsWindowEnabled(button))
        return;
    int id = button ? GetDlgCtrlID(button) : IDOK;
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

bool standin::model::DialogManagerKey(HWND window, WPARAM virtualKey)
{
    HWND dialog = DialogOf(window);
    if (!dialog)
        return false;
    switch (virtualKey) {
    case VK_ESCAPE:
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
        return true;
    case VK_RETURN:
        PressDefaultButton(dialog);
        return true;
    case VK_TAB:
        MoveFocusToNextTabStop(dialog);
        return true;
    default:
        return false;
    }
}

// What the dialog manager does with a message the dialog procedure left:
// closing the dialog means Cancel; the rest is any window's default.
static LRESULT DefaultDialogHandling(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE) {
        HWND cancel = GetDlgItem(dialog, IDCANCEL);
        if (!cancel || IsWindowEnabled(cancel))
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    return DefWindowProcA(dialog, message, wParam, lParam);
}

LRESULT CALLBACK standin::model::DialogWindowProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* record = FindRecord(dialog);
    DLGPROC proc = record ? record->dialogProc : nullptr;
    INT_PTR handled = proc ? proc(dialog, message, wParam, lParam) : FALSE;
    if (message == WM_INITDIALOG)
        return handled;
    if (handled)
        return 0;
    return DefaultDialogHandling(dialog, message, wParam, lParam);
}

static bool CreateControls(HWND dialog, HINSTANCE instance, const standin::DialogTemplate& dialogTemplate)
{
    for (const standin::ControlTemplate& control : dialogTemplate.controls) {
        HWND window = CreateWindowExA(0, control.windowClass.c_str(), control.text.c_str(), control.style,
                                      PixelsX(control.x), PixelsY(control.y), PixelsX(control.width),
                                      PixelsY(control.height), dialog,
                                      reinterpret_cast<HMENU>(static_cast<intptr_t>(control.id)), instance, nullptr);
        if (!window)
            return false;
    }
    return true;
}

// Builds the dialog and its controls and sends WM_INITDIALOG. A modal dialog
// disables its owner first. Returns null for an unknown template or a window
// that cannot be made.
static HWND BuildDialog(HINSTANCE instance, int templateId, HWND owner, DLGPROC proc, LPARAM param, bool modal)
{
    const standin::DialogTemplate* dialogTemplate = standin::FindDialogTemplate(templateId);
    if (!dialogTemplate) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    DWORD style = dialogTemplate->style & ~static_cast<DWORD>(WS_VISIBLE);
    int width = 0, height = 0;
    standin::model::OuterSize(style, PixelsX(dialogTemplate->width), PixelsY(dialogTemplate->height), &width, &height);
    HWND dialog = CreateWindowExA(0, "#32770", dialogTemplate->caption.c_str(), style, PixelsX(dialogTemplate->x),
                                  PixelsY(dialogTemplate->y), width, height, owner, nullptr, instance, nullptr);
    if (!dialog)
        return nullptr;
    if (!CreateControls(dialog, instance, *dialogTemplate)) {
        DestroyWindow(dialog);
        return nullptr;
    }
    DialogOutcome& outcome = Outcomes[dialog];
    OpenDialogs.push_back(dialog);
    if (modal && owner && IsWindowEnabled(owner)) {
        outcome.disabledOwner = owner;
        EnableWindow(owner, FALSE);
    }
    standin::model::FindRecord(dialog)->dialogProc = proc;
    HWND focus = FirstTabStop(dialog);
    INT_PTR setFocus = SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(focus), param);
    if (setFocus && IsWindow(dialog) && (focus = FirstTabStop(dialog)) != nullptr)
        SetFocus(focus);
    if (!modal && (dialogTemplate->style & WS_VISIBLE) && IsWindow(dialog))
        ShowWindow(dialog, SW_SHOWNORMAL);
    return dialog;
}

static void GiveOwnerBack(DialogOutcome& outcome)
{
    HWND owner = outcome.disabledOwner;
    outcome.disabledOwner = nullptr;
    if (owner && IsWindow(owner))
        EnableWindow(owner, TRUE);
}

BOOL WINAPI EndDialog(HWND dialog, INT_PTR result)
{
    auto found = Outcomes.find(dialog);
    if (found == Outcomes.end() || !IsWindow(dialog)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    found->second.ended = true;
    found->second.result = result;
    ForgetOpenDialog(dialog);
    GiveOwnerBack(found->second);
    ShowWindow(dialog, SW_HIDE);
    return TRUE;
}

// Runs the dialog's messages until it ends. A user who runs dry while the
// dialog is open cancels it, so that a test never waits for ever.
static void RunModalLoop(HWND dialog)
{
    for (;;) {
        MSG msg;
        Take taken = standin::model::TakeMessage(&msg, dialog, true);
        if (taken == Take::Message) {
            standin::model::DispatchLoopMessage(msg);
        } else if (taken == Take::Quit) {
            EndDialog(dialog, 0);  // the quit stays pending for the loop outside
            return;
        } else if (taken == Take::RanDry) {
            standin::model::MarkLoopRanDry();
            EndDialog(dialog, IDCANCEL);
            return;
        } else {
            return;
        }
    }
}

// A template named by a number, or by "#number"; the script names no dialog otherwise.
static int TemplateId(LPCSTR templateName)
{
    if (IS_INTRESOURCE(templateName))
        return static_cast<int>(reinterpret_cast<ULONG_PTR>(templateName));
    if (templateName && templateName[0] == '#')
        return std::atoi(templateName + 1);
    return -1;
}

INT_PTR WINAPI DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param)
{
    HWND dialog = BuildDialog(instance, TemplateId(templateName), owner, proc, param, true);
    if (!dialog)
        return -1;
    if (!standin::model::DialogOver(dialog))
        ShowWindow(dialog, SW_SHOWNORMAL);
    RunModalLoop(dialog);
    DialogOutcome& outcome = Outcomes[dialog];
    GiveOwnerBack(outcome);
    if (IsWindow(dialog))
        DestroyWindow(dialog);
    ForgetOpenDialog(dialog);
    // The owner is active again and takes the keys.
    if (owner && IsWindow(owner) && IsWindowEnabled(owner) && !GetFocus())
        SetFocus(owner);
    return outcome.result;
}

HWND WINAPI GetDlgItem(HWND dialog, int id)
{
    for (HWND control : standin::model::ChildrenOf(dialog)) {
        if (standin::model::FindRecord(control)->id == id)
            return control;
    }
    return nullptr;
}

int WINAPI GetDlgCtrlID(HWND window)
{
    Window* record = standin::model::FindRecord(window);
    return record && (record->style & WS_CHILD) ? record->id : 0;
}

LRESULT WINAPI SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendMessageA(GetDlgItem(dialog, id), message, wParam, lParam);
}

HWND standin::CreateDialogForTest(HINSTANCE instance, int templateId, HWND owner, DLGPROC proc, LPARAM param)
{
    return BuildDialog(instance, templateId, owner, proc, param, false);
}

HWND standin::ActiveDialog()
{
    for (auto dialog = OpenDialogs.rbegin(); dialog != OpenDialogs.rend(); ++dialog) {
        if (!model::DialogOver(*dialog))
            return *dialog;
    }
    return nullptr;
}

bool standin::DialogEnded(HWND dialog)
{
    auto found = Outcomes.find(dialog);
    return found != Outcomes.end() && found->second.ended;
}

INT_PTR standin::DialogResult(HWND dialog)
{
    auto found = Outcomes.find(dialog);
    return found != Outcomes.end() ? found->second.result : 0;
}
