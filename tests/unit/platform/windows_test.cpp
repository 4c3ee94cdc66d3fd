#include "tests/unit/platform/standin_fixture.h"

#include <string>

using standin_testing::Log;
using standin_testing::Logged;
using standin_testing::OnPaint;
using standin_testing::StandinTest;

namespace {

// Adds nothing to the fixture; the name groups these tests, and StandinTest resets the model, the
// log and OnPaint before each of them.
class WindowsTest : public StandinTest {};

// Narrows the log to one window and keeps the order of arrival, where Logged narrows it to one
// kind of message.
std::vector<UINT> MessagesOf(HWND window)
{
    std::vector<UINT> messages;
    for (const auto& received : Log()) {
        if (received.window == window)
            messages.push_back(received.message);
    }
    return messages;
}

TEST_F(WindowsTest, OverlappedWindowOf800By600HasTheClientAreaWineGives)
{
    HWND window = MakeWindow();
    ASSERT_NE(window, nullptr);
    RECT client;
    ASSERT_TRUE(GetClientRect(window, &client));
    // 800 - 8 = 792 columns and 600 - 27 = 573 rows are left inside the frame.
    EXPECT_EQ(client.right - client.left, 792);
    EXPECT_EQ(client.bottom - client.top, 573);
    EXPECT_EQ(standin::ClientCanvas(window).width, 792);
    EXPECT_FALSE(IsWindowVisible(window)) << "created without WS_VISIBLE";
    // Creation messages arrive in the platform's order, WM_NCCREATE first.
    std::vector<UINT> messages = MessagesOf(window);
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[0], WM_NCCREATE);
    EXPECT_EQ(messages[1], WM_CREATE);
    EXPECT_EQ(FindWindowA("recorder", "Recorder window"), window) << "class names compare without case";
}

TEST_F(WindowsTest, RegistrationAndCreationFailWhenTheyShould)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = standin_testing::RecordingProc;
    windowClass.lpszClassName = "Twice";
    EXPECT_NE(RegisterClassA(&windowClass), 0);
    EXPECT_EQ(RegisterClassA(&windowClass), 0) << "a class name is taken once";

    // A new name, so that the refusal can come only from the injected failure and not from a
    // duplicate.
    windowClass.lpszClassName = "Injected";
    standin::FailNextRegisterClass();
    EXPECT_EQ(RegisterClassA(&windowClass), 0);
    EXPECT_NE(RegisterClassA(&windowClass), 0) << "the injected failure is used up";

    standin::FailNextCreateWindow();
    EXPECT_EQ(CreateWindowExA(0, "Twice", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, NULL, NULL, NULL, NULL), nullptr);
    EXPECT_NE(CreateWindowExA(0, "Twice", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, NULL, NULL, NULL, NULL), nullptr);
    // Fails because the class was not registered; no failure is injected any more.
    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 10, 10, NULL, NULL, NULL, NULL), nullptr);

    standin::Reset();
    windowClass.lpszClassName = "Twice";
    EXPECT_NE(RegisterClassA(&windowClass), 0) << "Reset forgets the classes";
}

// The invalid region waits behind every posted message, and the idle hook
// is asked only once nothing is queued and nothing needs painting.
TEST_F(WindowsTest, PaintComesAfterPostedMessagesAndBeforeTheIdleHook)
{
    HWND window = MakeWindow();
    // Uses up the paint that showing the window causes, so the loop below meets only the one asked
    // for by InvalidateRect.
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    ASSERT_FALSE(standin::NeedsPaint(window)) << "UpdateWindow paints at once";

    std::vector<std::string> order;
    int hookCalls = 0;
    // Returns true on the first call (1 < 2) and false on the second. True makes the loop look for
    // messages once more, false lets it run dry, which is why "hook" is expected twice. It refers
    // to locals of this test, so it may be called only while they exist.
    standin::SetIdleHook([&] {
        order.push_back("hook");
        return ++hookCalls < 2;
    });
    // Made invalid before the two posts, yet expected after them: the order of the calls does not
    // decide.
    InvalidateRect(window, NULL, TRUE);
    PostMessageA(window, WM_USER, 1, 0);
    PostMessageA(window, WM_USER, 2, 0);
    MSG msg;
    while (GetMessageA(&msg, NULL, 0, 0)) {
        order.push_back(msg.message == WM_PAINT ? "paint" : "user" + std::to_string(msg.wParam));
        // Hands WM_PAINT to the window procedure; OnPaint is empty here, so DefWindowProcA deals
        // with the invalid region.
        DispatchMessageA(&msg);
    }
    std::vector<std::string> expected = {"user1", "user2", "paint", "hook", "hook"};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 0u);
    EXPECT_TRUE(standin::LoopRanDry());
    EXPECT_FALSE(standin::NeedsPaint(window));

    // Set back to zero, so that a further call of the hook would show.
    hookCalls = 0;
    EXPECT_FALSE(GetMessageA(&msg, NULL, 0, 0));
    EXPECT_EQ(hookCalls, 0) << "a hook that said it is done is not asked again";
}

TEST_F(WindowsTest, WithNoHookTheLoopRunsDryAtOnce)
{
    MSG msg;
    EXPECT_FALSE(GetMessageA(&msg, NULL, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_TRUE(standin::LoopRanDry());
}

TEST_F(WindowsTest, CloseBoxDestroysTheWindowAndItsChildren)
{
    HWND window = MakeWindow();
    // Uses the class that MakeWindow registered, so it has to come second. The child shares
    // RecordingProc, and its messages land in the same log.
    HWND child = CreateWindowExA(0, "Recorder", "child", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, window,
                                 reinterpret_cast<HMENU>(5), NULL, NULL);
    ASSERT_NE(child, nullptr);
    ShowWindow(window, SW_SHOW);
    // Drops the messages of creation and showing, so the whole log can be compared below.
    Log().clear();
    standin::ClickCloseBox(window);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(IsWindow(child));
    std::vector<std::pair<HWND, UINT>> seen;
    for (const auto& received : Log())
        seen.push_back({received.window, received.message});
    // RecordingProc passes messages on to DefWindowProcA, which turns the system command into
    // WM_CLOSE and that into the destruction. The handles are only compared as values here; both
    // windows are gone.
    std::vector<std::pair<HWND, UINT>> expected = {
        {window, WM_SYSCOMMAND}, {window, WM_CLOSE},    {window, WM_DESTROY},
        {child, WM_DESTROY},     {child, WM_NCDESTROY}, {window, WM_NCDESTROY},
    };
    EXPECT_EQ(seen, expected) << "WM_DESTROY parent first, WM_NCDESTROY children first";
}

TEST_F(WindowsTest, QuitWaitsBehindPostedMessagesAndCarriesItsCode)
{
    HWND window = MakeWindow();
    // Called before the post and still delivered after it, since quitting is a state that is
    // reported once the queue is empty.
    PostQuitMessage(3);
    PostMessageA(window, WM_USER, 0, 0);
    MSG msg;
    ASSERT_TRUE(GetMessageA(&msg, NULL, 0, 0));
    EXPECT_EQ(msg.message, WM_USER);
    EXPECT_FALSE(GetMessageA(&msg, NULL, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_FALSE(standin::LoopRanDry()) << "the program quit by itself";
}

TEST_F(WindowsTest, APaintThatNeverBeginsIsValidatedAndDoesNotComeBack)
{
    HWND window = MakeWindow();
    ShowWindow(window, SW_SHOW);
    int paints = 0;
    // Returns without BeginPaint, and RecordingProc then answers 0, so DefWindowProcA does not
    // validate the region either.
    OnPaint() = [&](HWND) { ++paints; };
    EXPECT_EQ(standin::PumpMessages(), 1);
    EXPECT_EQ(paints, 1);
    EXPECT_FALSE(standin::NeedsPaint(window));
    // A region left invalid would give another WM_PAINT here, and a loop that waits for idleness
    // would not end.
    EXPECT_EQ(standin::PumpMessages(), 0);
}

TEST_F(WindowsTest, HiddenWindowIsNotPaintedUntilShown)
{
    HWND window = MakeWindow();
    // The request is kept while the window is hidden, but neither the pump nor UpdateWindow turns
    // it into a message.
    InvalidateRect(window, NULL, TRUE);
    EXPECT_EQ(standin::PumpMessages(), 0);
    UpdateWindow(window);
    EXPECT_TRUE(Logged(WM_PAINT).empty());
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    // The earlier request and the showing are merged into one paint.
    EXPECT_EQ(Logged(WM_PAINT).size(), 1u);
}

TEST_F(WindowsTest, MessageBoxIsRecordedAndItsOwnerDisabledWhileItIsOpen)
{
    HWND owner = MakeWindow();
    // Starts as true, so the check below also fails if the hook is not called.
    bool ownerEnabledWhileOpen = true;
    // Plays the user: it runs while the box is open, and what it returns becomes the result of
    // MessageBoxA.
    standin::SetMessageBoxHook([&](const standin::MessageBoxRecord& box) {
        ownerEnabledWhileOpen = IsWindowEnabled(box.owner) != FALSE;
        return IDCANCEL;
    });
    EXPECT_EQ(MessageBoxA(owner, "Search String was not found", "Error", MB_ICONWARNING), IDCANCEL);
    EXPECT_FALSE(ownerEnabledWhileOpen);
    EXPECT_TRUE(IsWindowEnabled(owner));
    ASSERT_EQ(standin::MessageBoxes().size(), 1u);
    const standin::MessageBoxRecord& box = standin::MessageBoxes()[0];
    EXPECT_EQ(box.owner, owner);
    EXPECT_EQ(box.text, "Search String was not found");
    EXPECT_EQ(box.caption, "Error");
    EXPECT_EQ(box.flags, MB_ICONWARNING);

    // Without a hook an MB_OK box answers IDOK by itself, also when it has no owner.
    standin::SetMessageBoxHook(nullptr);
    EXPECT_EQ(MessageBoxA(NULL, "x", "y", MB_OK), IDOK);
}

TEST_F(WindowsTest, WindowTextIsCutToTheBufferAsWindowsDoes)
{
    HWND window = MakeWindow();
    SetWindowTextA(window, "abcdef");
    EXPECT_EQ(GetWindowTextLengthA(window), 6);
    char buffer[8] = "xxxxxxx";
    // The limit of 4 includes the terminator: three characters, then a zero at index 3. Index 4
    // must keep its 'x'.
    EXPECT_EQ(GetWindowTextA(window, buffer, 4), 3);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(buffer[4], 'x') << "nothing written past the limit";
    EXPECT_EQ(GetWindowTextA(window, buffer, 0), 0);
}

TEST_F(WindowsTest, DisablingMovesFocusAwayAndSendsWmEnable)
{
    HWND window = MakeWindow();
    ShowWindow(window, SW_SHOW);
    EXPECT_EQ(GetFocus(), window) << "a shown top-level window is activated";
    // EnableWindow returns whether the window was disabled before the call, not whether the call
    // succeeded.
    EXPECT_FALSE(EnableWindow(window, FALSE)) << "it was enabled before";
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_TRUE(EnableWindow(window, TRUE)) << "it was disabled before";
    std::vector<standin_testing::Received> enables = Logged(WM_ENABLE);
    // One message for each change, with the new state in wParam.
    ASSERT_EQ(enables.size(), 2u);
    EXPECT_EQ(enables[0].wParam, static_cast<WPARAM>(FALSE));
    EXPECT_EQ(enables[1].wParam, static_cast<WPARAM>(TRUE));
}

}  // namespace
