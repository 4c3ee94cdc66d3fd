#include "tests/unit/platform/standin_fixture.h"

#include "res/resource.h"

#include <string>

using standin_testing::StandinTest;

namespace {

// What the test dialog procedure saw: the ids of its commands, in order.
std::vector<int> Commands;

// Cancel ends the dialog with 7 so that its result is told apart from the
// IDCANCEL the loop gives when the user runs dry.
INT_PTR CALLBACK TestDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        // These three one-byte strings are items 0 to 2 of the list in every test that opens the
        // dialog. All lie above 0x7F, so a lossy conversion would show.
        SendDlgItemMessageA(dialog, IDC_FIND_SPECIAL, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("\xB0"));
        SendDlgItemMessageA(dialog, IDC_FIND_SPECIAL, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("\xE0"));
        SendDlgItemMessageA(dialog, IDC_FIND_SPECIAL, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("\xE6"));
        return TRUE;
    case WM_COMMAND:
        // Each command is noted, but only IDCANCEL ends the dialog. That is why an OK command
        // leaves it open in the tests below.
        Commands.push_back(LOWORD(wParam));
        if (LOWORD(wParam) == IDCANCEL)
            EndDialog(dialog, 7);
        return TRUE;
    default:
        return FALSE;
    }
}

class DialogsTest : public StandinTest {
protected:
    void SetUp() override
    {
        StandinTest::SetUp();
        // Commands is a global and would otherwise carry ids over from the test before.
        Commands.clear();
        owner_ = MakeWindow();
        ShowWindow(owner_, SW_SHOW);
    }
    // Returns with the dialog still open, and no message loop runs unless the test pumps messages
    // itself.
    HWND TestDialog() { return standin::CreateDialogForTest(NULL, IDD_STRING_EDITOR, owner_, TestDialogProc, 0); }
    HWND owner_ = nullptr;
};

TEST_F(DialogsTest, ModalLoopRunsUntilEndDialogWithTheOwnerDisabled)
{
    HWND seenDialog = nullptr;
    bool ownerEnabledInside = true;
    bool focusOnOk = false;
    int step = 0;
    // DialogBoxParamA does not return until the dialog ends, so whatever is to be seen while it is
    // open has to be recorded from this hook. The first call looks around, the second presses
    // Escape. Returning true tells the loop that the user is still there.
    standin::SetIdleHook([&] {
        if (step++ == 0) {
            seenDialog = standin::ActiveDialog();
            // Only noted here and checked after the loop has returned.
            ownerEnabledInside = IsWindowEnabled(owner_) != FALSE;
            focusOnOk = GetFocus() == GetDlgItem(seenDialog, IDOK);
            PostMessageA(owner_, WM_USER, 0, 0);  // the owner's messages are still served
            return true;
        }
        standin::PressKey(seenDialog, VK_ESCAPE);
        return true;
    });
    INT_PTR result = DialogBoxParamA(NULL, MAKEINTRESOURCEA(IDD_STRING_EDITOR), owner_, TestDialogProc, 0);
    EXPECT_EQ(result, 7);
    ASSERT_NE(seenDialog, nullptr);
    EXPECT_FALSE(ownerEnabledInside);
    EXPECT_TRUE(focusOnOk) << "WM_INITDIALOG TRUE: focus on the first tab stop";
    // Disabling a window stops user input only, so the message posted to the owner must still
    // arrive, and just once.
    EXPECT_EQ(standin_testing::Logged(WM_USER).size(), 1u);
    EXPECT_TRUE(IsWindowEnabled(owner_));
    EXPECT_FALSE(IsWindow(seenDialog)) << "the dialog is destroyed when it returns";
    // The handle no longer names a window here, yet how its dialog ended can still be asked.
    EXPECT_TRUE(standin::DialogEnded(seenDialog));
    EXPECT_EQ(standin::DialogResult(seenDialog), 7);
    EXPECT_EQ(standin::ActiveDialog(), nullptr);
    // Focus was on the dialog's OK button and has to go back to the owner.
    EXPECT_EQ(GetFocus(), owner_);
    EXPECT_FALSE(standin::LoopRanDry());
}

TEST_F(DialogsTest, UserRunningDryCancelsTheDialogSoTheTestEnds)
{
    int calls = 0;
    // Does nothing to the dialog: calls 1 and 2 return true, call 3 returns false, and the loop
    // gives up with IDCANCEL. TestDialogProc would have given 7, so this result did not pass
    // through it.
    standin::SetIdleHook([&] { return ++calls < 3; });
    EXPECT_EQ(DialogBoxParamA(NULL, MAKEINTRESOURCEA(IDD_STRING_EDITOR), owner_, TestDialogProc, 0), IDCANCEL);
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(standin::LoopRanDry());
    EXPECT_TRUE(IsWindowEnabled(owner_));
    // GetMessageA returns FALSE as it does for WM_QUIT, so a program's outer loop stops as well
    // and cannot wait for a user who is gone.
    MSG msg;
    EXPECT_FALSE(GetMessageA(&msg, NULL, 0, 0)) << "the main loop ends too";
}

TEST_F(DialogsTest, UnknownTemplateFailsAtOnce)
{
    bool asked = false;
    // Sets the flag and returns true in one expression. The flag staying false proves that the
    // modal loop never started.
    standin::SetIdleHook([&] { return asked = true; });
    // -1 is the failure result of DialogBoxParamA and differs from any result used by
    // TestDialogProc. The owner must be left enabled, or the program could not be used after the
    // failure.
    EXPECT_EQ(DialogBoxParamA(NULL, MAKEINTRESOURCEA(999), owner_, TestDialogProc, 0), -1);
    EXPECT_FALSE(asked);
    EXPECT_TRUE(IsWindowEnabled(owner_));
    EXPECT_EQ(standin::CreateDialogForTest(NULL, 999, owner_, TestDialogProc, 0), nullptr);

    // This time the template exists and the creation of a window fails, which must look the same
    // to the caller.
    standin::FailNextCreateWindow();
    EXPECT_EQ(DialogBoxParamA(NULL, MAKEINTRESOURCEA(IDD_STRING_EDITOR), owner_, TestDialogProc, 0), -1);
    EXPECT_TRUE(IsWindowEnabled(owner_));
}

TEST_F(DialogsTest, ControlsFollowTheTemplate)
{
    HWND dialog = TestDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(IsWindowEnabled(owner_)) << "a test dialog leaves its owner alone";
    EXPECT_EQ(GetParent(dialog), owner_);
    EXPECT_EQ(FindWindowA(NULL, "Dialog"), dialog);
    // The two disabled buttons get that state from the template, since TestDialogProc enables
    // nothing. The list has items by now but no selection, so its text is empty. Static texts
    // commonly share the id -1, and GetDlgItem gives the first one.
    struct {
        int id;
        const char* className;
        bool enabled;
        const char* text;
    } cases[] = {
        {IDOK, "BUTTON", true, "OK"},
        {IDC_FIND_TEXT, "EDIT", true, ""},
        {IDC_FIND_SPECIAL, "COMBOBOX", true, ""},
        {IDC_REPLACE, "BUTTON", false, "Replace String"},
        {IDC_FIND_NEXT, "BUTTON", false, "Find Next"},
        {-1, "STATIC", true, "Key in String to locate in Kestovar ROM:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        HWND control = GetDlgItem(dialog, c.id);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(GetParent(control), dialog);
        EXPECT_EQ(GetDlgCtrlID(control), c.id);
        EXPECT_EQ(standin::WindowClassName(control), c.className);
        EXPECT_EQ(IsWindowEnabled(control) != FALSE, c.enabled);
        char text[100];
        GetWindowTextA(control, text, sizeof text);
        EXPECT_STREQ(text, c.text);
    }
}

TEST_F(DialogsTest, ClickReachesTheDialogOnlyOnAnEnabledButton)
{
    // IDC_REPLACE starts out disabled, so the click must be refused and send no command.
    HWND dialog = TestDialog();
    EXPECT_FALSE(standin::ClickButton(dialog, IDC_REPLACE));
    EXPECT_TRUE(Commands.empty());
    EnableWindow(GetDlgItem(dialog, IDC_REPLACE), TRUE);
    EXPECT_TRUE(standin::ClickButton(dialog, IDC_REPLACE));
    EXPECT_FALSE(standin::ClickButton(dialog, IDC_FIND_TEXT)) << "an edit box is no button";
    EXPECT_FALSE(standin::ClickButton(dialog, 4242));
    // One entry for four clicks: the refused ones must leave no trace.
    std::vector<int> expected = {IDC_REPLACE};
    EXPECT_EQ(Commands, expected);
}

// The dialog manager's keys and the close box, each from a fresh dialog.
TEST_F(DialogsTest, EscapeEnterAndCloseBoxAsTheDialogManagerDoes)
{
    struct {
        const char* name;
        std::function<void(HWND)> act;
        int expectedCommand;
        bool ends;
    } cases[] = {
        {"Escape", [](HWND d) { standin::PressKey(d, VK_ESCAPE); }, IDCANCEL, true},
        {"Escape in an edit box", [](HWND d) { standin::PressKey(GetDlgItem(d, IDC_FIND_TEXT), VK_ESCAPE); },
         IDCANCEL, true},
        {"Enter presses the default button", [](HWND d) { standin::PressKey(d, VK_RETURN); }, IDOK, false},
        {"Enter in an edit box presses the default button",
         [](HWND d) {
             // An edit box is not a push button, so Enter falls through to the default button,
             // IDOK.
             SetFocus(GetDlgItem(d, IDC_FIND_TEXT));
             standin::PressKey(d, VK_RETURN);
         },
         IDOK, false},
        {"Enter presses the push button with the focus",
         [](HWND d) {
             // A push button with the focus takes over as the default, so the command is
             // IDC_SEARCH and not IDOK.
             SetFocus(GetDlgItem(d, IDC_SEARCH));
             standin::PressKey(d, VK_RETURN);
         },
         IDC_SEARCH, false},
        {"close box", [](HWND d) { standin::ClickCloseBox(d); }, IDCANCEL, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share the list, so it is emptied before each one.
        Commands.clear();
        HWND dialog = TestDialog();
        c.act(dialog);
        // Comparing the whole list also catches a key that is delivered twice.
        std::vector<int> expected = {c.expectedCommand};
        EXPECT_EQ(Commands, expected);
        EXPECT_EQ(standin::DialogEnded(dialog), c.ends);
        EXPECT_TRUE(IsWindow(dialog)) << "the dialog procedure decides; nothing destroys it behind its back";
        // Even an ended dialog still exists here, because no modal loop is there to destroy it. It
        // has to go before the next case opens its own.
        DestroyWindow(dialog);
    }
}

TEST_F(DialogsTest, KeysToTheDisabledOwnerGoToTheDialog)
{
    HWND seenDialog = nullptr;
    standin::SetIdleHook([&] {
        seenDialog = standin::ActiveDialog();
        // The key is aimed at the owner, which the modal loop has disabled.
        standin::PressKey(owner_, VK_ESCAPE);
        return true;
    });
    // 7 comes only from TestDialogProc's answer to IDCANCEL, so the Escape did reach the dialog.
    EXPECT_EQ(DialogBoxParamA(NULL, MAKEINTRESOURCEA(IDD_STRING_EDITOR), owner_, TestDialogProc, 0), 7);
    EXPECT_TRUE(standin_testing::Logged(WM_KEYDOWN).empty()) << "the owner got no key";
}

TEST_F(DialogsTest, DropDownListShowsTheSelectedItemOrNothing)
{
    HWND dialog = TestDialog();
    HWND list = GetDlgItem(dialog, IDC_FIND_SPECIAL);
    std::vector<std::string> items = {"\xB0", "\xE0", "\xE6"};
    EXPECT_EQ(standin::ListItems(dialog, IDC_FIND_SPECIAL), items) << "unsorted: in the order added";
    EXPECT_EQ(SendMessageA(list, CB_GETCOUNT, 0, 0), 3);
    // CB_ADDSTRING returns the index of the new item: three are there already, so this one is 3.
    // Adding does not select it.
    EXPECT_EQ(SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("\xE9")), 3);
    EXPECT_EQ(SendMessageA(list, CB_GETCURSEL, 0, 0), CB_ERR);

    // Filled beforehand, so the empty result proves that a terminator was written.
    char text[10] = "junk";
    EXPECT_EQ(GetWindowTextA(list, text, sizeof text), 0);
    EXPECT_STREQ(text, "");
    // Indexes count from 0, so 2 is the third item, "\xE6".
    standin::SelectListItem(dialog, IDC_FIND_SPECIAL, 2);
    EXPECT_EQ(SendMessageA(list, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(GetWindowTextA(list, text, sizeof text), 1);
    EXPECT_STREQ(text, "\xE6");
    // An item's text can be read by its index without being selected: 3 is the item added above,
    // and 4 is one past the end.
    EXPECT_EQ(SendMessageA(list, CB_GETLBTEXTLEN, 3, 0), 1);
    EXPECT_EQ(SendMessageA(list, CB_GETLBTEXT, 3, reinterpret_cast<LPARAM>(text)), 1);
    EXPECT_STREQ(text, "\xE9");
    EXPECT_EQ(SendMessageA(list, CB_GETLBTEXT, 4, reinterpret_cast<LPARAM>(text)), CB_ERR);

    // -1 clears the selection. CB_SETCURSEL returns CB_ERR for it although nothing went wrong.
    EXPECT_EQ(SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(-1), 0), CB_ERR);
    EXPECT_EQ(GetWindowTextA(list, text, sizeof text), 0);
    EXPECT_EQ(SendMessageA(list, CB_SETCURSEL, 9, 0), CB_ERR) << "out of range clears the choice";
    EXPECT_EQ(SendMessageA(list, CB_GETCURSEL, 0, 0), CB_ERR);
}

TEST_F(DialogsTest, EditBoxKeepsItsBytesAndIsReadWithALimit)
{
    HWND dialog = TestDialog();
    HWND edit = GetDlgItem(dialog, IDC_FIND_TEXT);
    EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 30000);
    // Longer than the 80-byte read below, with a first byte above 0x7F to show that it is kept as
    // it is.
    std::string long100(100, 'a');
    long100[0] = '\xE9';
    ASSERT_TRUE(SetWindowTextA(edit, long100.c_str()));
    EXPECT_EQ(GetWindowTextLengthA(edit), 100);
    char text[100];
    // The limit counts the terminator: 80 leaves room for 79 characters and the zero.
    EXPECT_EQ(GetWindowTextA(edit, text, 80), 79);
    EXPECT_EQ(std::string(text), long100.substr(0, 79));

    // Keys typed into the box land at its end; a read-only box takes none.
    SetWindowTextA(edit, "ab");
    // Keys are given as virtual key codes, so 'C' types a small c. The text goes "ab", "abc", "ab"
    // after the backspace, then "abd".
    standin::PressKey(edit, 'C');
    standin::PressKey(edit, VK_BACK);
    standin::PressKey(edit, 'D');
    // Pending messages are served before the text is read, so that the typed characters have
    // arrived.
    standin::PumpMessages();
    GetWindowTextA(edit, text, 80);
    EXPECT_STREQ(text, "abd");
    HWND address = GetDlgItem(dialog, IDC_ADDRESS);
    standin::PressKey(address, 'E');
    // Pumped here too, or an empty box could just mean that the key was still waiting.
    standin::PumpMessages();
    EXPECT_EQ(GetWindowTextLengthA(address), 0);
}

}  // namespace
