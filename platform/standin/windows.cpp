// Window classes and windows: creation, destruction, visibility, enabled
// state, focus and text, as the program and its tests see them.
#include "platform/standin/model.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>

using standin::model::Window;
using standin::model::WindowKind;

namespace {

// What the program registered, with the name copied, so the caller's WNDCLASSA and its strings
// need not outlive RegisterClassA. The brush is kept as a handle and turned into a colour when a
// window is created.
struct ClassRecord {
    std::string name;
    UINT style;
    WNDPROC proc;
    HBRUSH brush;
    ATOM atom;
};

// A system class: always there, never registered by the program.
struct SystemClass {
    const char* name;
    WindowKind kind;
    WNDPROC proc;
    COLORREF background;
};

}  // namespace

static const COLORREF ButtonFace = RGB(240, 240, 240);
static const COLORREF WindowWhite = RGB(255, 255, 255);

// Push buttons and static texts need no behaviour beyond the default procedure's.
static const SystemClass SystemClasses[] = {
    {"#32770", WindowKind::Dialog, standin::model::DialogWindowProc, ButtonFace},
    {"BUTTON", WindowKind::Button, DefWindowProcA, ButtonFace},
    {"EDIT", WindowKind::Edit, standin::model::EditProc, WindowWhite},
    {"STATIC", WindowKind::Static, DefWindowProcA, ButtonFace},
    {"COMBOBOX", WindowKind::ComboBox, standin::model::ComboBoxProc, WindowWhite},
};

// Where CW_USEDEFAULT puts and sizes a top-level window.
static const int DefaultX = 26;
static const int DefaultY = 26;
static const int DefaultWidth = 640;
static const int DefaultHeight = 480;

// Frame metrics of the window system, as Wine gives them with no window
// manager: an 800 x 600 WS_OVERLAPPEDWINDOW has a 792 x 573 client area.
static const int ThickFrame = 4;
static const int DialogFrame = 3;
static const int ThinBorder = 1;
static const int CaptionHeight = 19;

// Atoms count up from here: the first class gets 0xC000, the second 0xC001. They stay below
// 0x10000, so IS_INTRESOURCE recognises an atom passed in place of a class name.
static const ATOM FirstClassAtom = 0xC000;
static const uintptr_t HandleStep = 0x10;

// Classes registered by the program since the last Reset; written by RegisterClassA.
static std::vector<ClassRecord> UserClasses;
// Every live window by handle; handles grow, so the order is creation order.
static std::map<uintptr_t, std::unique_ptr<Window>> Windows;
// The next window handle; never reused, so a stale handle is never a live window.
static uintptr_t NextHandle = 0x00020000;
// The window with the keyboard focus; written by SetFocus and by destruction.
static HWND FocusWindow = nullptr;
// Failure injection, each consumed by the next call of its function.
static bool FailRegisterClass = false;
// Used up only by a creation that has passed the class and parent checks; a call that fails those
// leaves it set for the next one.
static bool FailCreateWindow = false;

// Compares without regard to case. The sizes are compared first so that std::equal cannot read
// past the end of b, and the casts are needed because std::toupper is undefined for negative char
// values.
bool standin::model::SameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

// Null and stale handles give null, since handles start at 0x00020000 and are not reused. The
// pointer survives the creation of other windows but dies with its own, so look it up again after
// sending a message: the handler may have destroyed the window.
Window* standin::model::FindRecord(HWND window)
{
    auto found = Windows.find(reinterpret_cast<uintptr_t>(window));
    return found == Windows.end() ? nullptr : found->second.get();
}

std::vector<Window*> standin::model::AllWindows()
{
    std::vector<Window*> all;
    for (auto& entry : Windows)
        all.push_back(entry.second.get());
    return all;
}

// Direct children in creation order. The result holds handles rather than records, so a caller can
// walk it while handlers destroy windows; a handle that has gone stale simply finds no record.
std::vector<HWND> standin::model::ChildrenOf(HWND parent)
{
    std::vector<HWND> children;
    for (auto& entry : Windows) {
        if (entry.second->parent == parent && (entry.second->style & WS_CHILD))
            children.push_back(entry.second->handle);
    }
    return children;
}

// Climbs from child to parent until it meets a window without WS_CHILD, and returns that window
// itself when it is already top-level. Owners are not followed, so a dialog is its own top level.
// An unknown handle gives null.
HWND standin::model::TopLevelOf(HWND window)
{
    Window* record = FindRecord(window);
    while (record && (record->style & WS_CHILD) && FindRecord(record->parent))
        record = FindRecord(record->parent);
    return record ? record->handle : nullptr;
}

// The left, right and bottom edges share one thickness, and the top adds the caption. For
// WS_OVERLAPPEDWINDOW the side is 4 and the top 4 + 19 = 23, so 800 x 600 leaves 800 - 8 = 792 by
// 600 - 23 - 4 = 573.
static void FrameInsets(DWORD style, int* side, int* top)
{
    int frame = 0;
    if (style & WS_THICKFRAME)
        frame = ThickFrame;
    else if ((style & WS_DLGFRAME) || (style & DS_MODALFRAME))
        frame = DialogFrame;
    else if (style & WS_BORDER)
        frame = ThinBorder;
    *side = frame;
    *top = frame + ((style & WS_CAPTION) == WS_CAPTION ? CaptionHeight : 0);
}

// The inverse of the subtraction in CreateWindowExA: a 792 x 573 client area with
// WS_OVERLAPPEDWINDOW gives 800 x 600 again. Both take their insets from FrameInsets, which keeps
// them in step.
void standin::model::OuterSize(DWORD style, int clientWidth, int clientHeight, int* outerWidth, int* outerHeight)
{
    int side = 0, top = 0;
    FrameInsets(style, &side, &top);
    *outerWidth = clientWidth + 2 * side;
    *outerHeight = clientHeight + top + side;
}

// Accepts a name or an atom. A null name counts as atom 0, which no class has, so it finds
// nothing. The result points into UserClasses and is valid until the next registration or Reset.
static const ClassRecord* FindUserClass(LPCSTR name)
{
    for (const ClassRecord& record : UserClasses) {
        if (IS_INTRESOURCE(name) ? record.atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name))
                                 : standin::model::SameName(record.name, name))
            return &record;
    }
    return nullptr;
}

static const SystemClass* FindSystemClass(LPCSTR name)
{
    // System classes have no atoms here. This test must come first, because SameName would
    // otherwise read text from a small integer taken as an address.
    if (IS_INTRESOURCE(name))
        return nullptr;
    for (const SystemClass& record : SystemClasses) {
        if (standin::model::SameName(record.name, name))
            return &record;
    }
    return nullptr;
}

ATOM WINAPI RegisterClassA(const WNDCLASSA* windowClass)
{
    // Checked before the arguments, so even a call with a bad class uses up the injected failure.
    if (FailRegisterClass) {
        FailRegisterClass = false;
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    if (!windowClass || !windowClass->lpfnWndProc || !windowClass->lpszClassName ||
        IS_INTRESOURCE(windowClass->lpszClassName)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Names that differ only in case are duplicates. Only registered classes are searched, so the
    // program may register a name such as "EDIT", and ApplyClass then prefers its class to the
    // system one.
    if (FindUserClass(windowClass->lpszClassName)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    // The count makes a unique atom because classes are never removed one by one; Reset drops them
    // all and numbering starts again.
    ATOM atom = static_cast<ATOM>(FirstClassAtom + UserClasses.size());
    UserClasses.push_back({windowClass->lpszClassName, windowClass->style, windowClass->lpfnWndProc,
                           windowClass->hbrBackground, atom});
    return atom;
}

// Fills in what a window takes from its class; false for an unknown class.
static bool ApplyClass(Window& window, LPCSTR className)
{
    if (const ClassRecord* user = FindUserClass(className)) {
        window.className = user->name;
        window.proc = user->proc;
        window.classStyle = user->style;
        window.hasBackground = standin::model::BrushColour(user->brush, &window.background);
        return true;
    }
    if (const SystemClass* system = FindSystemClass(className)) {
        window.className = system->name;
        window.kind = system->kind;
        window.proc = system->proc;
        window.hasBackground = true;
        window.background = system->background;
        return true;
    }
    return false;
}

// Builds the record, enters it in Windows, then sends WM_NCCREATE, WM_CREATE, WM_SIZE and WM_MOVE
// in that order before showing the window. Each of these runs program code that may destroy the
// window, hence the repeated IsWindow checks. Returns null when creation is refused or the window
// did not survive it.
HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                            int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    auto record = std::make_unique<Window>();
    if (!className || !ApplyClass(*record, className)) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    bool child = (style & WS_CHILD) != 0;
    // A child needs a live parent, so a null one fails here. A top-level window may have no owner,
    // but one that is given must exist.
    if ((child || parent) && !standin::model::FindRecord(parent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (FailCreateWindow) {
        FailCreateWindow = false;
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // The default in x replaces y as well, whatever y held; the width does the same for the height
    // below.
    if (x == CW_USEDEFAULT) {
        x = child ? 0 : DefaultX;
        y = child ? 0 : DefaultY;
    }
    if (width == CW_USEDEFAULT) {
        width = child ? 0 : DefaultWidth;
        height = child ? 0 : DefaultHeight;
    }
    int side = 0, top = 0;
    FrameInsets(style, &side, &top);
    HWND handle = reinterpret_cast<HWND>(NextHandle);
    // Advanced before any message goes out, so a window created inside WM_NCCREATE or WM_CREATE
    // gets a handle of its own.
    NextHandle += HandleStep;
    record->handle = handle;
    // Starts hidden even when WS_VISIBLE was asked for. ShowWindow at the end then sees a real
    // change, sends WM_SHOWWINDOW and invalidates the window.
    record->style = style & ~static_cast<DWORD>(WS_VISIBLE);
    record->parent = child ? parent : nullptr;
    // A control given as owner is replaced by its top-level window, so a dialog opened over a
    // button belongs to the button's window.
    record->owner = child ? nullptr : standin::model::TopLevelOf(parent);
    // For a child the menu argument carries the control id; for a top-level window it is a menu
    // and the id stays 0.
    record->id = child ? static_cast<int>(reinterpret_cast<intptr_t>(menu)) : 0;
    record->text = windowName ? windowName : "";
    // A window smaller than its frame gets an empty client area rather than a negative one.
    int clientWidth = std::max(0, width - 2 * side);
    int clientHeight = std::max(0, height - top - side);
    standin::model::CreateCanvas(*record, clientWidth, clientHeight);
    // The handle must resolve before the first message is sent. The record has moved into the map,
    // so the local pointer is empty from here on.
    Windows[reinterpret_cast<uintptr_t>(handle)] = std::move(record);

    CREATESTRUCTA create = {param, instance, menu, parent, height, width, y, x,
                            static_cast<LONG>(style), windowName, className, exStyle};
    // Zero from WM_NCCREATE refuses the window. It was never fully created, so it gets
    // WM_NCDESTROY without a WM_DESTROY.
    if (!SendMessageA(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
        SendMessageA(handle, WM_NCDESTROY, 0, 0);
        Windows.erase(reinterpret_cast<uintptr_t>(handle));
        return nullptr;
    }
    // Here the refusal is -1 and the window is destroyed in the normal way, with WM_DESTROY,
    // because the handler may already have created children or other resources.
    if (SendMessageA(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    if (!IsWindow(handle))
        return nullptr;
    SendMessageA(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(clientWidth, clientHeight));
    // WM_MOVE reports the corner of the client area, not of the frame. A default
    // WS_OVERLAPPEDWINDOW at (26, 26) reports (26 + 4, 26 + 23) = (30, 49).
    SendMessageA(handle, WM_MOVE, 0, MAKELPARAM(x + side, y + top));
    if ((style & WS_VISIBLE) && IsWindow(handle))
        ShowWindow(handle, child ? SW_SHOWNOACTIVATE : SW_SHOW);
    return IsWindow(handle) ? handle : nullptr;
}

// A window counts as within itself. The climb ends at the first top-level window, so a dialog is
// not within its owner, and a null window is within nothing.
static bool IsWithin(HWND window, HWND ancestor)
{
    for (Window* record = standin::model::FindRecord(window); record;
         record = standin::model::FindRecord(record->parent)) {
        if (record->handle == ancestor)
            return true;
        if (!(record->style & WS_CHILD))
            break;
    }
    return false;
}

// WM_DESTROY goes to a window before its children, as they are destroyed.
static void SendDestroy(HWND window)
{
    if (Window* record = standin::model::FindRecord(window)) {
        // Set before WM_DESTROY is sent, so a handler that calls DestroyWindow on the same window
        // gets TRUE and nothing runs twice. FindWindowA also skips the window from now on.
        record->destroying = true;
        record->style &= ~static_cast<DWORD>(WS_VISIBLE);
    }
    SendMessageA(window, WM_DESTROY, 0, 0);
    // The list is taken after the parent's handler has run, so children it destroyed are left out
    // and children it created are included.
    for (HWND child : standin::model::ChildrenOf(window))
        SendDestroy(child);
}

// WM_NCDESTROY is the last message: children get it first, then the record goes.
static void RemoveWindow(HWND window)
{
    // Runs from the leaves up, the reverse of SendDestroy. The record is erased last because
    // WM_NCDESTROY still has to find it, and a handler may free its per-window data there.
    for (HWND child : standin::model::ChildrenOf(window))
        RemoveWindow(child);
    SendMessageA(window, WM_NCDESTROY, 0, 0);
    standin::model::ReleaseDeviceContexts(window);
    Windows.erase(reinterpret_cast<uintptr_t>(window));
}

BOOL WINAPI DestroyWindow(HWND window)
{
    Window* record = standin::model::FindRecord(window);
    if (!record) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (record->destroying)
        return TRUE;
    // Windows it owns (a dialog over it) go first.
    for (Window* other : standin::model::AllWindows()) {
        if (other->owner == window && !(other->style & WS_CHILD))
            DestroyWindow(other->handle);
    }
    // The focus is dropped without a WM_KILLFOCUS. It is checked again after SendDestroy, because
    // a WM_DESTROY handler may have put the focus back into the window, and FocusWindow must not
    // name a window that is gone.
    if (IsWithin(FocusWindow, window))
        FocusWindow = nullptr;
    SendDestroy(window);
    if (IsWithin(FocusWindow, window))
        FocusWindow = nullptr;
    RemoveWindow(window);
    return TRUE;
}

BOOL WINAPI IsWindow(HWND window)
{
    return standin::model::FindRecord(window) != nullptr;
}

// A window is visible only if it and each parent up to the top-level window have WS_VISIBLE; a
// shown button in a hidden dialog gives FALSE. The owner is not consulted.
BOOL WINAPI IsWindowVisible(HWND window)
{
    Window* record = standin::model::FindRecord(window);
    for (; record; record = standin::model::FindRecord(record->parent)) {
        if (!(record->style & WS_VISIBLE))
            return FALSE;
        if (!(record->style & WS_CHILD))
            return TRUE;
    }
    return FALSE;
}

static bool Activates(int command)
{
    const int SwMinimize = 6, SwShowMinNoActive = 7;
    return command != SW_HIDE && command != SW_SHOWNOACTIVATE && command != SwMinimize &&
           command != SwShowMinNoActive && command != SW_SHOWNA;
}

// Returns whether the window was visible before, not whether the call worked, so the first
// successful show returns FALSE.
BOOL WINAPI ShowWindow(HWND window, int command)
{
    Window* record = standin::model::FindRecord(window);
    if (!record)
        return FALSE;
    bool wasVisible = (record->style & WS_VISIBLE) != 0;
    bool show = command != SW_HIDE;
    if (show != wasVisible) {
        // Sent while the style still has its old value, so IsWindowVisible in the handler gives
        // the state before the change. The record is looked up again afterwards because the
        // handler may destroy the window.
        SendMessageA(window, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        record = standin::model::FindRecord(window);
        if (!record)
            return wasVisible;
        if (show) {
            record->style |= WS_VISIBLE;
            standin::model::Invalidate(*record, nullptr, true);
        } else {
            record->style &= ~static_cast<DWORD>(WS_VISIBLE);
        }
    }
    // Showing a top-level window activates it, which gives it the focus.
    if (Activates(command) && !(record->style & WS_CHILD) && !(record->style & WS_DISABLED) &&
        !IsWithin(FocusWindow, window))
        SetFocus(window);
    return wasVisible ? TRUE : FALSE;
}

BOOL WINAPI EnableWindow(HWND window, BOOL enable)
{
    Window* record = standin::model::FindRecord(window);
    if (!record)
        return FALSE;
    bool wasDisabled = (record->style & WS_DISABLED) != 0;
    // No change, so no WM_ENABLE. Enabling an enabled window compares false with false and returns
    // FALSE; any nonzero argument counts as enable.
    if (wasDisabled == !enable)
        return wasDisabled ? TRUE : FALSE;
    if (enable) {
        record->style &= ~static_cast<DWORD>(WS_DISABLED);
    } else {
        // The bit is set before the focus leaves, so a WM_KILLFOCUS handler already finds the
        // window disabled. A focused child loses the focus too.
        record->style |= WS_DISABLED;
        if (IsWithin(FocusWindow, window))
            SetFocus(nullptr);
    }
    SendMessageA(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled ? TRUE : FALSE;
}

// Looks at the window's own bit alone: a control in a disabled dialog still counts as enabled.
// Code that asks whether input can arrive must check the top-level window as well.
BOOL WINAPI IsWindowEnabled(HWND window)
{
    Window* record = standin::model::FindRecord(window);
    return record && !(record->style & WS_DISABLED) ? TRUE : FALSE;
}

// Null takes the focus from every window. Returns the window that had it, so null means either
// that none had it or that the handle was not a window.
HWND WINAPI SetFocus(HWND window)
{
    if (window && !IsWindow(window))
        return nullptr;
    HWND previous = FocusWindow;
    if (previous == window)
        return previous;
    // Changed before the messages go out, so GetFocus inside a WM_KILLFOCUS handler gives the new
    // window.
    FocusWindow = window;
    if (previous && IsWindow(previous))
        SendMessageA(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    // Skipped when the WM_KILLFOCUS handler moved the focus elsewhere or destroyed the window;
    // otherwise a window without the focus would be told it has it.
    if (window && FocusWindow == window)
        SendMessageA(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}

HWND WINAPI GetFocus(void)
{
    return FocusWindow;
}

// The answer depends on the style: a child gives its parent, a WS_POPUP window its owner, and an
// owned window with neither style gives null.
HWND WINAPI GetParent(HWND window)
{
    Window* record = standin::model::FindRecord(window);
    if (!record)
        return nullptr;
    if (record->style & WS_CHILD)
        return record->parent;
    return (record->style & WS_POPUP) ? record->owner : nullptr;
}

// Returns the oldest match, since windows are walked in creation order. A null class or title
// matches anything; a title must match in full, apart from case.
HWND WINAPI FindWindowA(LPCSTR className, LPCSTR windowName)
{
    for (Window* record : standin::model::AllWindows()) {
        if ((record->style & WS_CHILD) || record->destroying)
            continue;
        if (className && !IS_INTRESOURCE(className) && !standin::model::SameName(record->className, className))
            continue;
        if (windowName && !standin::model::SameName(record->text, windowName))
            continue;
        return record->handle;
    }
    return nullptr;
}

// Read from the canvas, so the rectangle follows the painted area. The left and top are 0, and the
// right and bottom equal the width and height.
BOOL WINAPI GetClientRect(HWND window, LPRECT rect)
{
    Window* record = standin::model::FindRecord(window);
    if (!record || !rect)
        return FALSE;
    *rect = {0, 0, record->canvas.width, record->canvas.height};
    return TRUE;
}

// Window text is kept as Windows-1252 bytes. The ANSI calls see it through
// the ANSI code page: under any other one the stand-in knows only ASCII, so
// every other character comes and goes as '?', as characters the code page
// lacks do on Windows.
static void ThroughAnsiCodePage(char* text, int length)
{
    // The stored bytes are already in this code page. Under another one the replacement is byte
    // for byte, so 0xE9 becomes a single '?' and the length does not change.
    if (GetACP() == 1252)
        return;
    for (int i = 0; i < length; ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            text[i] = '?';
}

// Goes through WM_GETTEXT rather than reading the record, so the window's own procedure supplies
// the text. The count includes room for the terminator; the result does not.
static int GetStoredText(HWND window, LPSTR text, int maxCount)
{
    return static_cast<int>(SendMessageA(window, WM_GETTEXT, static_cast<WPARAM>(maxCount),
                                         reinterpret_cast<LPARAM>(text)));
}

// Success is a positive answer, so both 0 and a negative error code become FALSE.
static BOOL SetStoredText(HWND window, LPCSTR text)
{
    return SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) > 0 ? TRUE : FALSE;
}

// Whether a read of the window text into `text` can go ahead; when there is
// room, the buffer holds an empty text until the read fills it.
template <typename Char>
static bool StartTextRead(HWND window, Char* text, int maxCount)
{
    if (!text || maxCount <= 0)
        return false;
    // Done before the window is checked, so a caller that ignores a result of 0 for a bad handle
    // still reads an empty string.
    text[0] = 0;
    return IsWindow(window) != FALSE;
}

int WINAPI GetWindowTextA(HWND window, LPSTR text, int maxCount)
{
    if (!StartTextRead(window, text, maxCount))
        return 0;
    int length = GetStoredText(window, text, maxCount);
    ThroughAnsiCodePage(text, length);
    return length;
}

// Needs no code page step: replacing characters keeps the byte count. An empty text gives 0.
int WINAPI GetWindowTextLengthA(HWND window)
{
    return static_cast<int>(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0));
}

BOOL WINAPI SetWindowTextA(HWND window, LPCSTR text)
{
    if (!IsWindow(window))
        return FALSE;
    // A copy, because the caller's text is read-only and the replacement works in place. Null sets
    // an empty text.
    std::string bytes = text ? text : "";
    ThroughAnsiCodePage(&bytes[0], static_cast<int>(bytes.size()));
    return SetStoredText(window, bytes.c_str());
}

// The wide variants convert to and from the stored Windows-1252 bytes.
int WINAPI GetWindowTextW(HWND window, LPWSTR text, int maxCount)
{
    if (!StartTextRead(window, text, maxCount))
        return 0;
    // Reads the whole text into a buffer of its own, with one byte more for the terminator, and
    // shortens it only afterwards to what the caller can hold.
    std::string bytes(static_cast<size_t>(GetWindowTextLengthA(window)) + 1, '\0');
    int length = GetStoredText(window, &bytes[0], static_cast<int>(bytes.size()));
    // Leaves room for the terminator: "Hello" with a maxCount of 4 gives 3 characters, "Hel", and
    // a maxCount of 1 gives an empty text.
    int count = std::min(length, maxCount - 1);
    // One Windows-1252 byte makes one WCHAR, so the same count serves for input and output. An
    // empty text is skipped because the conversion rejects a length of 0.
    if (count > 0)
        MultiByteToWideChar(1252, 0, bytes.data(), count, text, count);
    text[count] = 0;
    return count;
}

BOOL WINAPI SetWindowTextW(HWND window, LPCWSTR text)
{
    std::string bytes;
    if (text) {
        size_t length = 0;
        while (text[length] != 0)
            ++length;
        bytes.assign(length, '\0');
        // The buffer has one byte for each UTF-16 unit, enough for a single-byte code page. The
        // length is passed explicitly, so no terminator is written; the string keeps its own.
        if (length > 0)
            WideCharToMultiByte(1252, 0, text, static_cast<int>(length), &bytes[0], static_cast<int>(length),
                                nullptr, nullptr);
    }
    if (!IsWindow(window))
        return FALSE;
    return SetStoredText(window, bytes.c_str());
}

// Distinct non-null handles for the stock icon and cursor; nothing draws them.
HICON WINAPI LoadIconA(HINSTANCE, LPCSTR)
{
    return reinterpret_cast<HICON>(static_cast<uintptr_t>(0x00010003));
}

HCURSOR WINAPI LoadCursorA(HINSTANCE, LPCSTR)
{
    return reinterpret_cast<HCURSOR>(static_cast<uintptr_t>(0x00010005));
}

// Only the program's own module, asked for with null, has a handle; a named module gives null.
HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName)
{
    return moduleName ? nullptr : reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x00400000));
}

// The current bits, not those given at creation: ShowWindow changes WS_VISIBLE and EnableWindow
// changes WS_DISABLED. An unknown window gives 0, which is also what WS_OVERLAPPED alone looks
// like.
DWORD standin::WindowStyle(HWND window)
{
    Window* record = model::FindRecord(window);
    return record ? record->style : 0;
}

// The spelling used at registration, so a window created as "edit" reports "EDIT". An unknown
// window gives an empty string.
std::string standin::WindowClassName(HWND window)
{
    Window* record = model::FindRecord(window);
    return record ? record->className : std::string();
}

// A flag rather than a count: calling this twice before a registration still fails just one.
void standin::FailNextRegisterClass()
{
    FailRegisterClass = true;
}

void standin::FailNextCreateWindow()
{
    FailCreateWindow = true;
}

// NextHandle is left alone on purpose: a handle kept from before the reset then stays invalid
// instead of naming a new window. The state held outside this file is cleared by the model's own
// reset functions at the end.
void standin::Reset()
{
    // A fresh process: the old windows vanish without running their procedures.
    Windows.clear();
    UserClasses.clear();
    FocusWindow = nullptr;
    FailRegisterClass = false;
    FailCreateWindow = false;
    model::ResetMessages();
    model::ResetPainting();
    model::ResetDialogs();
    model::ResetCodePage();
}
