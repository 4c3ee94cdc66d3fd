#include "win32/script_window.h"

#include "editor/string_editor.h"
#include "res/resource.h"
#include "view/page_painter.h"
#include "view/view_keys.h"
#include "win32/hdc_pixel_target.h"
#include "win32/startup.h"
#include "win32/string_editor_dialog.h"
#include "win32/window_document.h"
#include "win32/window_moves.h"

#include <string>

static_assert(ArrowLeftKey == VK_LEFT && ArrowUpKey == VK_UP && ArrowRightKey == VK_RIGHT &&
                  ArrowDownKey == VK_DOWN,
              "the view's arrow keys are the window system's");

ScriptViewState ViewState = {};

const char ScriptWindowClassName[] = "Kestovar Script Viewer";
const char ScriptWindowTitle[] = "Kestovar Font Viewer";

WNDCLASSA ScriptWindowClass(HINSTANCE instance)
{
    WNDCLASSA windowClass = {};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = ScriptWindowProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(NULL, IDI_APPLICATION);
    windowClass.hCursor = LoadCursorA(NULL, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszMenuName = NULL;
    windowClass.lpszClassName = ScriptWindowClassName;
    return windowClass;
}

// The view changes before the editor opens: while it is open the main window
// is disabled, yet its paints still read ViewState.
static void OnKeyDown(HWND hwnd, WPARAM virtualKey)
{
    KeyEffect effect = ApplyViewKey(ViewState, ReferenceImage, static_cast<int>(virtualKey));
    ViewState = effect.state;
    switch (effect.followUp) {
    case KeyFollowUp::Repaint:
        InvalidateRect(hwnd, NULL, TRUE);
        break;
    case KeyFollowUp::OpenEditor:
        // Unicode, so that its boxes and lists take every letter, the game's
        // Windows-1252 ones and a table file's, whatever the system's code page.
        DialogBoxParamW(ProgramInstance, MAKEINTRESOURCEW(IDD_STRING_EDITOR), hwnd, StringEditorDialogProc, 0);
        break;
    case KeyFollowUp::Nothing:
        break;
    }
}

// The fill and the sample line in the window's own font, then the page in
// the game's font, pixel by pixel on the paint's device context.
static void OnPaint(HWND hwnd)
{
    PAINTSTRUCT paint;
    HDC hdc = BeginPaint(hwnd, &paint);
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(hdc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));

    char sample[SampleLineLength];
    BuildSampleLine(sample);
    TextOutA(hdc, SampleLineX, SampleLineY, sample, SampleLineLength);

    HdcPixelTarget target(hdc);
    const PixelRect area = {client.left, client.top, client.right, client.bottom};
    PaintScriptPage(ViewState, ReferenceImage, WorkingImage, area, target, WorkingMovedLines);
    EndPaint(hwnd, &paint);
}

// SAVE FILE as the string editor runs it, its question about another
// program's change included; whether the working file now holds the image.
static bool SaveBeforeClosing(HWND hwnd)
{
    EditorWarning warning = SaveWarning(SaveWorkingImageUnlessChanged());
    if (WarningAsksToOverwrite(warning)) {
        if (MessageBoxA(hwnd, WarningText(warning), WarningCaption, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) !=
            IDYES)
            return false;
        warning = SaveWorkingImage() ? EditorWarning::None : EditorWarning::SaveFailed;
    }
    if (warning == EditorWarning::None)
        return true;
    MessageBoxA(hwnd, WarningText(warning), WarningCaption, MB_ICONWARNING);
    return false;
}

// Closing the window ends the program; what Replace String wrote since the
// last save would end with it, so the user is asked first. Yes saves (and
// a save that did not happen keeps the window), No closes, Cancel keeps it.
static void OnClose(HWND hwnd)
{
    if (WorkingImageUnsaved()) {
        const std::string question = std::string("Save changes to ") + WorkingFileName + "?";
        switch (MessageBoxA(hwnd, question.c_str(), ScriptWindowClassName, MB_YESNOCANCEL | MB_ICONWARNING)) {
        case IDYES:
            if (!SaveBeforeClosing(hwnd))
                return;
            break;
        case IDNO:
            break;
        default:
            return;
        }
    }
    DestroyWindow(hwnd);
}

LRESULT CALLBACK ScriptWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KEYDOWN:
        OnKeyDown(hwnd, wParam);
        return 0;
    case WM_PAINT:
        OnPaint(hwnd);
        return 0;
    case WM_SIZE:
        return 0;
    case WM_CLOSE:
        OnClose(hwnd);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}
