// What tests and the headless renderer use to drive and read back the stand-in's
// model of the window system. Product code never includes this header.
#pragma once

#include "win32_standin.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace standin {

// ---- Message boxes ---------------------------------------------------------
// Every MessageBoxA call, in order. The box is dismissed at once with IDOK
// (or with what the hook returns), as a user pressing Enter would.
struct MessageBoxRecord {
    HWND owner;
    std::string text;
    std::string caption;
    UINT flags;
};
const std::vector<MessageBoxRecord>& MessageBoxes();
void ClearMessageBoxes();
// Called while the box is "open", before MessageBoxA returns; its result is
// the button pressed. An empty function restores the default (IDOK).
void SetMessageBoxHook(std::function<int(const MessageBoxRecord&)> hook);

// ---- The user --------------------------------------------------------------
// The stand-in's message loops (GetMessageA, and the modal loop of
// DialogBoxParamA) call the idle hook whenever the thread has no message to
// take and no window to paint, as a real program waits for the user. The
// hook acts (posts keys, clicks buttons, types text) and returns true, or
// returns false to say the user is done. With no hook, or once it has
// returned false, GetMessageA takes a WM_QUIT with exit code 0 and
// LoopRanDry() becomes true, so that a test never hangs.
void SetIdleHook(std::function<bool()> hook);
bool LoopRanDry();

// The dialog created last by DialogBoxParamA or CreateDialogForTest that has
// not ended, or NULL.
HWND ActiveDialog();

// Builds a dialog from a template of the embedded resource script, sends it
// WM_INITDIALOG and returns it without running a modal loop, so that a test
// can send it messages one at a time. The owner is not disabled.
HWND CreateDialogForTest(HINSTANCE instance, int templateId, HWND owner, DLGPROC proc, LPARAM param);
bool DialogEnded(HWND dialog);
INT_PTR DialogResult(HWND dialog);

// A mouse click on a dialog's push button: sends WM_COMMAND (BN_CLICKED) to
// the dialog procedure only when the button is enabled, as a real click.
// Returns whether the click reached the dialog.
bool ClickButton(HWND dialog, int controlId);
// The user picks item `index` of a drop-down list (-1 clears the choice).
void SelectListItem(HWND dialog, int controlId, int index);
// Items of a drop-down list, in list order.
std::vector<std::string> ListItems(HWND dialog, int controlId);
// A key pressed while `window` (or its dialog) has the focus. In a dialog,
// Escape becomes IDCANCEL and Enter the default button's command, as the
// dialog manager does; elsewhere WM_KEYDOWN is posted to the window.
void PressKey(HWND window, int virtualKey);
// The user closes the window with its close box (WM_SYSCOMMAND, SC_CLOSE).
void ClickCloseBox(HWND window);

// Control template as the stand-in read it from the resource script.
struct ControlTemplate {
    std::string text;
    int id;
    std::string windowClass;  // "BUTTON", "EDIT", "STATIC", "COMBOBOX"
    DWORD style;
    int x, y, width, height;
};
struct DialogTemplate {
    int id;
    DWORD style;
    std::string caption;
    int fontSize;
    std::string fontName;
    int x, y, width, height;
    std::vector<ControlTemplate> controls;
};
// The dialog template `templateId` of the embedded resource script, or null
// when the script has none (or cannot be read; the reason goes to stderr once).
const DialogTemplate* FindDialogTemplate(int templateId);
// Reads the dialog templates of a resource script, resolving names through
// the #define lines of its id header and the Win32 constants the stand-in
// knows. On a fault returns false with `error` naming the line and the fault.
bool ParseResourceScript(const std::string& script, const std::string& header,
                         std::vector<DialogTemplate>& dialogs, std::string& error);
// Style bits of a live window (a dialog control or a top-level window).
DWORD WindowStyle(HWND window);
std::string WindowClassName(HWND window);

// ---- Painting --------------------------------------------------------------
// A window's client area as a pixel canvas, row-major, COLORREF values.
// Painting outside it is dropped, as the platform clips.
struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;
    COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
const Canvas& ClientCanvas(HWND window);
// Resizes the client area (as the user dragging the frame) and sends
// WM_SIZE; with CS_HREDRAW/CS_VREDRAW the whole client area is invalidated.
void SetClientSize(HWND window, int width, int height);
// TextOutA calls are recorded, not rasterised: the stand-in has no fonts.
struct TextOutRecord {
    int x, y;
    std::string text;
};
const std::vector<TextOutRecord>& TextOuts();
// Whether the window has an invalid region waiting for WM_PAINT.
bool NeedsPaint(HWND window);
// Number of SetPixel calls since the last reset (what a paint costs).
uint64_t SetPixelCount();
// Dispatches every queued message and pending paint, without calling the
// idle hook; returns the number of messages dispatched.
int PumpMessages();

// ---- Failure injection -----------------------------------------------------
void FailNextRegisterClass();
void FailNextCreateWindow();
// The ANSI code page GetACP reports (1252 unless set).
void SetAnsiCodePage(UINT codePage);

// ---- Lifetime ----------------------------------------------------------------
// Destroys every window, unregisters every class, clears every record, hook
// and failure, and empties the message queue: a fresh process.
void Reset();

}  // namespace standin
