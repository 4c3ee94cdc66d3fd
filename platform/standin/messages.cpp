// Messages: the thread's queue, the loops that take from it, the default
// window procedure, message boxes, and the idle hook that plays the user.
#include "platform/standin/model.h"

#include <cstdio>
#include <deque>

using standin::model::Take;
using standin::model::Window;

// An idle hook that keeps saying it acted while giving the program nothing to
// do is taken as done after this many calls in a row, so that a test ends.
static const unsigned IdleCallLimit = 100000;

// Messages posted and not yet taken, oldest first; written by PostMessageA.
static std::deque<MSG> Queue;
// Set by PostQuitMessage: a WM_QUIT waits behind the posted messages.
static bool QuitPending = false;
static int QuitCode = 0;
// The user's actions while the program waits; set by SetIdleHook.
static std::function<bool()> IdleHook;
// Whether the idle hook has said it is done (or there never was one to ask).
static bool IdleHookDone = false;
// Whether a loop has taken the WM_QUIT that ends a test's run of the user.
static bool RanDry = false;
// Message time stamps, one tick per posted message.
static DWORD MessageClock = 0;
// Every MessageBoxA call since the last Reset, and the hook that answers them.
static std::vector<standin::MessageBoxRecord> MessageBoxRecords;
static std::function<int(const standin::MessageBoxRecord&)> MessageBoxHook;

Take standin::model::TakeMessage(MSG* msg, HWND modalDialog, bool askUser)
{
    unsigned idleCalls = 0;
    for (;;) {
        if (modalDialog && DialogOver(modalDialog))
            return Take::Nothing;
        if (!Queue.empty()) {
            *msg = Queue.front();
            Queue.pop_front();
            return Take::Message;
        }
        if (QuitPending)
            return Take::Quit;
        if (HWND window = NextWindowToPaint()) {
            *msg = {window, WM_PAINT, 0, 0, MessageClock, {0, 0}};
            return Take::Message;
        }
        if (!askUser)
            return Take::Nothing;
        if (!IdleHook || IdleHookDone)
            return Take::RanDry;
        std::function<bool()> hook = IdleHook;  // the hook may replace itself
        if (!hook()) {
            IdleHookDone = true;
            return Take::RanDry;
        }
        if (++idleCalls >= IdleCallLimit) {
            std::fprintf(stderr, "standin: the idle hook acted %u times without giving the program a message; "
                                 "taking the user as done\n", idleCalls);
            IdleHookDone = true;
            return Take::RanDry;
        }
    }
}

// Turns the pending quit into the WM_QUIT message a loop takes.
static void ConsumeQuit(MSG* msg)
{
    *msg = {nullptr, WM_QUIT, static_cast<WPARAM>(QuitCode), 0, MessageClock, {0, 0}};
    QuitPending = false;
}

void standin::model::MarkLoopRanDry()
{
    RanDry = true;
    IdleHookDone = true;
}

void standin::model::DispatchLoopMessage(const MSG& msg)
{
    if (msg.message == WM_KEYDOWN && DialogOf(msg.hwnd) && DialogManagerKey(msg.hwnd, msg.wParam))
        return;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
}

void standin::model::ResetMessages()
{
    Queue.clear();
    QuitPending = false;
    QuitCode = 0;
    IdleHook = nullptr;
    IdleHookDone = false;
    RanDry = false;
    MessageBoxRecords.clear();
    MessageBoxHook = nullptr;
}

BOOL WINAPI GetMessageA(LPMSG msg, HWND, UINT, UINT)
{
    switch (standin::model::TakeMessage(msg, nullptr, true)) {
    case Take::Message:
        return TRUE;
    case Take::Quit:
        ConsumeQuit(msg);
        return FALSE;
    default:
        standin::model::MarkLoopRanDry();
        *msg = {nullptr, WM_QUIT, 0, 0, MessageClock, {0, 0}};
        return FALSE;
    }
}

BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (window && !IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    Queue.push_back({window, message, wParam, lParam, ++MessageClock, {0, 0}});
    return TRUE;
}

void WINAPI PostQuitMessage(int exitCode)
{
    QuitPending = true;
    QuitCode = exitCode;
}

// The character a key types with no shift state (as Wine takes synthetic keys).
static int CharacterOfKey(WPARAM key)
{
    if (key >= 'A' && key <= 'Z')
        return static_cast<int>(key - 'A' + 'a');
    if ((key >= '0' && key <= '9') || key == VK_SPACE || key == VK_BACK || key == VK_TAB || key == VK_RETURN ||
        key == VK_ESCAPE)
        return static_cast<int>(key);
    return 0;
}

BOOL WINAPI TranslateMessage(const MSG* msg)
{
    if (!msg || msg->message != WM_KEYDOWN)
        return FALSE;
    int character = CharacterOfKey(msg->wParam);
    if (character == 0)
        return FALSE;
    return PostMessageA(msg->hwnd, WM_CHAR, static_cast<WPARAM>(character), msg->lParam);
}

LRESULT WINAPI SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* record = standin::model::FindRecord(window);
    if (!record || !record->proc)
        return 0;
    return record->proc(window, message, wParam, lParam);
}

// A WM_PAINT whose procedure never called BeginPaint would come back forever;
// like Wine, the window is validated after such a paint.
static LRESULT ServePaint(HWND window, WNDPROC proc, WPARAM wParam, LPARAM lParam)
{
    Window* record = standin::model::FindRecord(window);
    unsigned before = record->beginPaints;
    LRESULT result = proc(window, WM_PAINT, wParam, lParam);
    record = standin::model::FindRecord(window);
    if (record && record->beginPaints == before)
        standin::model::Validate(*record);
    return result;
}

LRESULT WINAPI DispatchMessageA(const MSG* msg)
{
    if (!msg)
        return 0;
    Window* record = standin::model::FindRecord(msg->hwnd);
    if (!record || !record->proc)
        return 0;
    if (msg->message == WM_PAINT)
        return ServePaint(msg->hwnd, record->proc, msg->wParam, msg->lParam);
    return record->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL WINAPI UpdateWindow(HWND window)
{
    Window* record = standin::model::FindRecord(window);
    if (!record)
        return FALSE;
    if (record->needsPaint && IsWindowVisible(window))
        ServePaint(window, record->proc, 0, 0);
    for (HWND child : standin::model::ChildrenOf(window))
        UpdateWindow(child);
    return TRUE;
}

LRESULT standin::model::CopyText(const std::string& text, WPARAM size, LPARAM buffer)
{
    char* out = reinterpret_cast<char*>(buffer);
    if (!out || size == 0)
        return 0;
    size_t count = text.size() < size - 1 ? text.size() : size - 1;
    text.copy(out, count);
    out[count] = 0;
    return static_cast<LRESULT>(count);
}

LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* record = standin::model::FindRecord(window);
    if (!record)
        return 0;
    switch (message) {
    case WM_NCCREATE:
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE)
            SendMessageA(window, WM_CLOSE, 0, 0);
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_F4)
            SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        if (BeginPaint(window, &paint))
            EndPaint(window, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        return standin::model::EraseWithClassBrush(*record) ? 1 : 0;
    case WM_GETTEXT:
        return standin::model::CopyText(record->text, wParam, lParam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(record->text.size());
    case WM_SETTEXT:
        record->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        return TRUE;
    default:
        return 0;
    }
}

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    standin::MessageBoxRecord record = {owner, text ? text : "", caption ? caption : "Error", type};
    MessageBoxRecords.push_back(record);
    // While the box is open its owner takes no input.
    bool disabledOwner = owner && IsWindowEnabled(owner);
    if (disabledOwner)
        EnableWindow(owner, FALSE);
    std::function<int(const standin::MessageBoxRecord&)> hook = MessageBoxHook;
    int answer = hook ? hook(record) : IDOK;
    if (disabledOwner && IsWindow(owner))
        EnableWindow(owner, TRUE);
    return answer;
}

const std::vector<standin::MessageBoxRecord>& standin::MessageBoxes()
{
    return MessageBoxRecords;
}

void standin::ClearMessageBoxes()
{
    MessageBoxRecords.clear();
}

void standin::SetMessageBoxHook(std::function<int(const MessageBoxRecord&)> hook)
{
    MessageBoxHook = std::move(hook);
}

void standin::SetIdleHook(std::function<bool()> hook)
{
    IdleHook = std::move(hook);
    IdleHookDone = false;
    RanDry = false;
}

bool standin::LoopRanDry()
{
    return RanDry;
}

int standin::PumpMessages()
{
    int dispatched = 0;
    MSG msg;
    while (model::TakeMessage(&msg, nullptr, false) == Take::Message) {
        model::DispatchLoopMessage(msg);
        ++dispatched;
    }
    return dispatched;
}
