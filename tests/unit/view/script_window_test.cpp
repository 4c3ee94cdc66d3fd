#include "view/script_window.h"

#include "res/resource.h"
#include "tests/unit/view/view_test_support.h"
#include "view/startup.h"
#include "view/view_state.h"

#include <cstdio>

namespace {

using testing_support::PatternBytes;
using testing_support::WriteFileBytes;
using view_testing::CanvasLine;
using view_testing::OneLetterLine;
using view_testing::SameView;
using view_testing::ViewTest;
using view_testing::WriteCapitalAndSmallLetterFiles;

class ScriptWindowTest : public ViewTest {
protected:
    static HWND Start() { return StartScriptView(GetModuleHandleA(NULL), SW_SHOWNORMAL); }

    // A fresh process in the same folder: the image files stay.
    static void Restart()
    {
        // The window system, the images and the view each hold state that outlives a Start, so all
        // three are cleared. Without this, boxes, bytes or page entries of the previous run would
        // be counted in the next.
        standin::Reset();
        ResetImages();
        ResetScriptView();
    }
};

// The program started on both image files of a 200-line script; the
// working copy has the same lines in small letters.
class StartedWindowTest : public ScriptWindowTest {
protected:
    void SetUp() override
    {
        ScriptWindowTest::SetUp();
        offsets_ = WriteCapitalAndSmallLetterFiles(200);
        // Writing the files leaves the script in both images. Clearing them means that what the
        // window shows can only have come from the files start-up loads.
        ResetImages();
        window_ = Start();
        // A fatal failure in SetUp keeps the test body from running, so the tests may use window_
        // unchecked.
        ASSERT_NE(window_, nullptr);
    }

    // The glyph codes of columns 0 to 9 of a line of the painted window.
    static std::vector<int> WindowLine(HWND window, int line)
    {
        return CanvasLine(standin::ClientCanvas(window), line);
    }

    // Entry n is the image offset of script line n; both files share these offsets.
    std::vector<int32_t> offsets_;
    HWND window_ = NULL;
};

TEST_F(StartedWindowTest, StartUpShowsPageZeroOfTheReference)
{
    char title[64] = {};
    GetWindowTextA(window_, title, sizeof title);
    EXPECT_STREQ(title, "Kestovar Font Viewer");
    EXPECT_EQ(standin::WindowClassName(window_), "Kestovar Script Viewer");
    EXPECT_TRUE(IsWindowVisible(window_));
    // The mask drops bits outside the overlapped style, such as WS_VISIBLE, which a shown window
    // also carries.
    EXPECT_EQ(standin::WindowStyle(window_) & WS_OVERLAPPEDWINDOW, static_cast<DWORD>(WS_OVERLAPPEDWINDOW));
    EXPECT_TRUE(standin::MessageBoxes().empty());

    EXPECT_EQ(ViewState.pageIndex, 0);
    EXPECT_EQ(ViewState.showWorking, 0);
    EXPECT_EQ(ViewState.PageTable[0], FirstPageOffset);
    // UpdateWindow painted page 0 before the message loop.
    EXPECT_FALSE(standin::NeedsPaint(window_));
    EXPECT_EQ(ViewState.PageTable[1], offsets_[29]);
    EXPECT_EQ(WindowLine(window_, 0), OneLetterLine(offsets_[0], 'A'));
    EXPECT_EQ(WindowLine(window_, 29), OneLetterLine(offsets_[29], 'D'));
}

TEST_F(ScriptWindowTest, WindowClass)
{
    HINSTANCE instance = GetModuleHandleA(NULL);
    WNDCLASSA windowClass = ScriptWindowClass(instance);
    EXPECT_EQ(windowClass.style, CS_HREDRAW | CS_VREDRAW);
    EXPECT_EQ(windowClass.lpfnWndProc, &ScriptWindowProc);
    EXPECT_EQ(windowClass.cbClsExtra, 0);
    EXPECT_EQ(windowClass.cbWndExtra, 0);
    EXPECT_EQ(windowClass.hInstance, instance);
    // Predefined icons and cursors and stock brushes are shared objects, so asking again gives the
    // same handle and comparing handles is enough.
    EXPECT_EQ(windowClass.hIcon, LoadIconA(NULL, IDI_APPLICATION));
    EXPECT_EQ(windowClass.hCursor, LoadCursorA(NULL, IDC_ARROW));
    EXPECT_EQ(static_cast<HGDIOBJ>(windowClass.hbrBackground), GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(windowClass.lpszMenuName, nullptr);
    EXPECT_STREQ(windowClass.lpszClassName, "Kestovar Script Viewer");
}

TEST_F(ScriptWindowTest, LoadWarningsAreOwnedByTheHiddenWindow)
{
    struct {
        const char* name;
        bool reference, working;
        size_t warnings;
    } cases[] = {
        {"both files", true, true, 0},
        {"no working file", true, false, 1},
        {"no reference file", false, true, 1},
        {"neither file", false, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // Restart keeps the image files, so those of the previous case must go first. Removing a
        // file that does not exist merely fails, and the result is ignored.
        std::remove(ReferenceFileName);
        std::remove(WorkingFileName);
        if (c.reference)
            WriteFileBytes(ReferenceFileName, PatternBytes(64, 1));
        if (c.working)
            WriteFileBytes(WorkingFileName, PatternBytes(64, 2));

        // Visibility has to be sampled while each box is up, because the window is visible by the
        // time Start returns. The hook adds one entry per box, so entry i belongs to box i.
        std::vector<bool> visibleAtBox;
        standin::SetMessageBoxHook([&](const standin::MessageBoxRecord& box) {
            visibleAtBox.push_back(IsWindowVisible(box.owner) != FALSE);
            return IDOK;
        });
        HWND window = Start();
        ASSERT_NE(window, nullptr);
        // Fatal, because the loop below indexes both the boxes and the samples by this count.
        ASSERT_EQ(standin::MessageBoxes().size(), c.warnings);
        for (size_t i = 0; i < c.warnings; ++i) {
            const standin::MessageBoxRecord& box = standin::MessageBoxes()[i];
            EXPECT_EQ(box.owner, window);
            EXPECT_EQ(box.text, "Unable to open input file");
            EXPECT_EQ(box.caption, "Error");
            EXPECT_EQ(box.flags, MB_ICONWARNING);
            EXPECT_FALSE(visibleAtBox[i]);
        }
        EXPECT_TRUE(IsWindowVisible(window));
        // Byte 1 of an image stays 0 when its file could not be opened; a missing file must not
        // disturb the other image.
        EXPECT_EQ(ReferenceImage.bytes[1], c.reference ? PatternBytes(64, 1)[1] : 0);
        EXPECT_EQ(WorkingImage.bytes[1], c.working ? PatternBytes(64, 2)[1] : 0);
    }
}

TEST_F(ScriptWindowTest, StartUpFailuresShowOneBoxAndOpenNoFile)
{
    struct {
        const char* name;
        void (*fail)();
        const char* text;
    } cases[] = {
        {"class not registered", standin::FailNextRegisterClass, "Program requires Windows NT!"},
        {"window not created", standin::FailNextCreateWindow, "Unable to create the main window"},
    };
    WriteFileBytes(ReferenceFileName, PatternBytes(64, 1));
    WriteFileBytes(WorkingFileName, PatternBytes(64, 2));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // Armed after Restart, so that no reset comes between the failure and the Start that is to
        // meet it.
        c.fail();
        EXPECT_EQ(Start(), nullptr);
        ASSERT_EQ(standin::MessageBoxes().size(), 1u);
        const standin::MessageBoxRecord& box = standin::MessageBoxes()[0];
        EXPECT_EQ(box.owner, nullptr);
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.caption, "Kestovar Script Viewer");
        EXPECT_EQ(box.flags, MB_ICONERROR);
        // Neither failure may leave a window of the class behind.
        EXPECT_EQ(FindWindowA("Kestovar Script Viewer", NULL), nullptr);
        // Nothing was loaded although both files are there.
        EXPECT_EQ(ReferenceImage.bytes[1], 0);
        EXPECT_EQ(WorkingImage.bytes[1], 0);
    }
}

TEST_F(StartedWindowTest, CloseBoxEndsTheLoopWithExitCodeZero)
{
    // The first idle call closes the window and lets the loop go on. A second call would mean the
    // close did not end it; returning false then stops the loop, and LoopRanDry tells that ending
    // from a proper quit.
    int calls = 0;
    standin::SetIdleHook([&] {
        if (++calls > 1)
            return false;
        standin::ClickCloseBox(window_);
        return true;
    });
    EXPECT_EQ(RunMessageLoop(), 0);
    EXPECT_FALSE(standin::LoopRanDry());
    EXPECT_FALSE(IsWindow(window_));
}

// The cases share one window and run in order: Down to page 1, Up to page 0, Up again with nowhere
// to go, which still repaints, then Right to the working copy and back. Left is absent because it
// opens the editor instead.
TEST_F(StartedWindowTest, ArrowKeysRequestARepaintOtherKeysNothing)
{
    struct {
        int key;
        bool repaint;
    } cases[] = {
        {VK_DOWN, true}, {VK_UP, true}, {VK_UP, true}, {VK_RIGHT, true}, {VK_RIGHT, true},
        {'A', false}, {'Q', false}, {'0', false}, {'7', false}, {VK_SPACE, false}, {VK_RETURN, false},
        {VK_PRIOR, false}, {VK_NEXT, false}, {VK_HOME, false}, {VK_END, false}, {VK_SHIFT, false},
        {VK_CONTROL, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Carries out the repaint the previous case asked for; otherwise NeedsPaint would still be
        // set and a key that does nothing would seem to request one.
        standin::PumpMessages();
        ASSERT_FALSE(standin::NeedsPaint(window_));
        ScriptViewState before = ViewState;
        EXPECT_EQ(SendMessageA(window_, WM_KEYDOWN, c.key, 0), 0);
        EXPECT_EQ(standin::NeedsPaint(window_), c.repaint);
        if (!c.repaint) {
            EXPECT_TRUE(SameView(ViewState, before));
        }
    }
}

TEST_F(StartedWindowTest, PagingAndSwitchingRepaintThePage)
{
    // A copy, since the window's canvas is painted over by the pages that follow.
    const standin::Canvas firstPage = standin::ClientCanvas(window_);

    standin::PressKey(window_, VK_DOWN);
    standin::PumpMessages();
    EXPECT_EQ(ViewState.pageIndex, 1);
    EXPECT_EQ(WindowLine(window_, 0), OneLetterLine(offsets_[29], 'D'));
    EXPECT_EQ(WindowLine(window_, 29), OneLetterLine(offsets_[58], 'G'));

    // Right: the same lines with the working copy's small letters.
    standin::PressKey(window_, VK_RIGHT);
    standin::PumpMessages();
    EXPECT_EQ(ViewState.showWorking, 1);
    EXPECT_EQ(ViewState.pageIndex, 1);
    EXPECT_EQ(WindowLine(window_, 0), OneLetterLine(offsets_[29], 'd'));
    EXPECT_EQ(WindowLine(window_, 29), OneLetterLine(offsets_[58], 'g'));

    // Both keys come before the pump, and together they undo the Right and the Down above.
    // Comparing all pixels with the first page also shows that nothing of the other page remains.
    standin::PressKey(window_, VK_RIGHT);
    standin::PressKey(window_, VK_UP);
    standin::PumpMessages();
    EXPECT_EQ(ViewState.pageIndex, 0);
    EXPECT_EQ(ViewState.showWorking, 0);
    EXPECT_TRUE(standin::ClientCanvas(window_).pixels == firstPage.pixels);
}

TEST_F(StartedWindowTest, DownsBeforeOneRepaintShowWhatDownsWithRepaintsShow)
{
    for (int i = 0; i < 3; ++i)
        standin::PressKey(window_, VK_DOWN);
    standin::PumpMessages();
    const standin::Canvas together = standin::ClientCanvas(window_);
    EXPECT_EQ(ViewState.pageIndex, 3);
    EXPECT_EQ(WindowLine(window_, 0), OneLetterLine(offsets_[87], 'J'));

    Restart();
    // window_ belongs to the run before Restart, so the second run keeps its own handle.
    HWND window = Start();
    ASSERT_NE(window, nullptr);
    for (int i = 0; i < 3; ++i) {
        standin::PressKey(window, VK_DOWN);
        standin::PumpMessages();
    }
    EXPECT_EQ(ViewState.pageIndex, 3);
    EXPECT_TRUE(standin::ClientCanvas(window).pixels == together.pixels);
}

TEST_F(StartedWindowTest, LeftOpensTheEditorOverTheDisabledWindow)
{
    // Moves off page 0 first, so that an editor that put the view back to its start would be
    // noticed.
    standin::PressKey(window_, VK_DOWN);
    standin::PumpMessages();
    ScriptViewState before = ViewState;

    const standin::DialogTemplate* editorTemplate = standin::FindDialogTemplate(IDD_STRING_EDITOR);
    ASSERT_NE(editorTemplate, nullptr);
    HWND dialog = NULL;
    // Starts as true so that the check below fails if the hook never gets to sample it.
    bool ownerEnabled = true;
    std::string caption;
    // The SendMessageA below returns only once the editor has closed, so the dialog must be
    // inspected and dismissed from inside its own loop. The first call samples it and presses
    // Escape; a later call gives up, so a dialog that ignored Escape cannot hang the test.
    standin::SetIdleHook([&] {
        if (dialog)
            return false;
        dialog = standin::ActiveDialog();
        if (!dialog)
            return false;
        char text[128] = {};
        GetWindowTextA(dialog, text, sizeof text);
        caption = text;
        ownerEnabled = IsWindowEnabled(window_) != FALSE;
        standin::PressKey(dialog, VK_ESCAPE);
        return true;
    });
    EXPECT_EQ(SendMessageA(window_, WM_KEYDOWN, VK_LEFT, 0), 0);

    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(caption, editorTemplate->caption);
    EXPECT_FALSE(ownerEnabled);
    EXPECT_TRUE(standin::DialogEnded(dialog));
    EXPECT_TRUE(IsWindowEnabled(window_));
    EXPECT_FALSE(standin::NeedsPaint(window_));
    EXPECT_TRUE(SameView(ViewState, before));
}

}  // namespace
