// State shared by the files of the stand-in's window system model: the live
// windows with their canvases, and the few operations one file of the model
// asks of another. Only platform/standin/*.cpp include this header.
#pragma once

#include "platform/standin/standin.h"

#include <string>
#include <vector>

namespace standin {
namespace model {

// Which built-in behaviour a window has besides its procedure.
enum class WindowKind { Custom, Dialog, Button, Edit, Static, ComboBox };

struct Window {
    HWND handle = nullptr;
    WindowKind kind = WindowKind::Custom;
    std::string className;  // as registered, or the upper-case name of a system class
    WNDPROC proc = nullptr;
    UINT classStyle = 0;
    bool hasBackground = false;  // whether the class brush is one the model can paint with
    COLORREF background = 0;
    DWORD style = 0;  // WS_VISIBLE and WS_DISABLED follow ShowWindow and EnableWindow
    HWND parent = nullptr;  // of a WS_CHILD window
    HWND owner = nullptr;   // of a top-level window
    int id = 0;             // a child's control id
    std::string text;
    bool destroying = false;

    // Painting: the client area and what is waiting to be repainted.
    Canvas canvas;
    bool needsPaint = false;
    bool needsErase = false;
    RECT updateRect = {0, 0, 0, 0};
    unsigned beginPaints = 0;  // BeginPaint calls so far, to see whether a WM_PAINT was served

    // Dialogs.
    DLGPROC dialogProc = nullptr;

    // Edit controls.
    int textLimit = 30000;

    // Drop-down lists.
    std::vector<std::string> items;
    int selection = -1;
};

// ---- windows.cpp -----------------------------------------------------------
// The live window behind a handle, or null for a handle never made or gone.
Window* FindRecord(HWND window);
// Every live window, in creation order.
std::vector<Window*> AllWindows();
// The direct children of `parent`, in creation order (which is tab order).
std::vector<HWND> ChildrenOf(HWND parent);
// Outer size of a window whose client area is width x height.
void OuterSize(DWORD style, int clientWidth, int clientHeight, int* outerWidth, int* outerHeight);
// The top-level window that contains `window` (itself when it is top-level).
HWND TopLevelOf(HWND window);

enum class Take { Message, Quit, RanDry, Nothing };
// The next message of the thread for a loop: posted messages first, then a
// pending quit (left pending; the caller consumes it), then a paint; when
// there is none, the idle hook is asked to act if `askUser`.
// A modal loop passes its dialog: once that has ended the loop takes nothing
// more and the idle hook is not asked.
Take TakeMessage(MSG* msg, HWND modalDialog, bool askUser);
void MarkLoopRanDry();
// What a dialog's message loop does with a message it took: the dialog
// manager's keys first, then translation and dispatch.
void DispatchLoopMessage(const MSG& msg);
void ResetMessages();
// WM_GETTEXT's copy: at most size - 1 bytes and a zero; returns the bytes copied.
LRESULT CopyText(const std::string& text, WPARAM size, LPARAM buffer);

// ---- painting.cpp ----------------------------------------------------------
void CreateCanvas(Window& window, int width, int height);
// The first visible window waiting for WM_PAINT, or null.
HWND NextWindowToPaint();
void Invalidate(Window& window, const RECT* rect, bool erase);
void Validate(Window& window);
// Fills the client area with the class brush; false when the class has none.
bool EraseWithClassBrush(Window& window);
// Forgets the device contexts of a window being destroyed.
void ReleaseDeviceContexts(HWND window);
bool BrushColour(HBRUSH brush, COLORREF* colour);
void ResetPainting();

// ---- dialogs.cpp -----------------------------------------------------------
// The dialog a window belongs to (itself for a dialog), or null.
HWND DialogOf(HWND window);
// The dialog manager's keys: Escape, Enter and Tab in a dialog. Returns
// whether the key was one of them and so taken from the window.
bool DialogManagerKey(HWND window, WPARAM virtualKey);
// Whether a dialog has ended or is gone.
bool DialogOver(HWND dialog);
LRESULT CALLBACK DialogWindowProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
void ResetDialogs();

// ---- controls.cpp ----------------------------------------------------------
LRESULT CALLBACK EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ComboBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// ---- codepage.cpp ----------------------------------------------------------
void ResetCodePage();

// Case-insensitive comparison of ASCII names (window classes, resource names).
bool SameName(const std::string& a, const std::string& b);

}  // namespace model
}  // namespace standin
