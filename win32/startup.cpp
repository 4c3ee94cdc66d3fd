#include "win32/startup.h"

#include "script/working_table.h"
#include "win32/project_text.h"
#include "view/view_state.h"
#include "win32/dialog_text.h"
#include "win32/script_window.h"
#include "win32/window_document.h"

HINSTANCE ProgramInstance = NULL;
WindowTable ScriptTable;

static void ShowStartupError(const char* text)
{
    MessageBoxA(NULL, text, ScriptWindowClassName, MB_ICONERROR);
}

// One warning for each image file that could not be read, reference first,
// owned by the still hidden main window.
static void WarnAboutUnreadFiles(HWND mainWindow, const ImageLoadReport& report)
{
    if (!report.referenceLoaded)
        MessageBoxA(mainWindow, UnreadImageWarning, "Error", MB_ICONWARNING);
    if (!report.workingLoaded)
        MessageBoxA(mainWindow, UnreadImageWarning, "Error", MB_ICONWARNING);
}

HWND StartScriptView(HINSTANCE instance, int showCommand)
{
    ProgramInstance = instance;

    WNDCLASSA windowClass = ScriptWindowClass(instance);
    if (!RegisterClassA(&windowClass)) {
        ShowStartupError("Program requires Windows NT!");
        return NULL;
    }

    HWND mainWindow = CreateWindowExA(0, ScriptWindowClassName, ScriptWindowTitle, WS_OVERLAPPEDWINDOW,
                                      CW_USEDEFAULT, CW_USEDEFAULT, ScriptWindowWidth, ScriptWindowHeight,
                                      NULL, NULL, instance, NULL);
    if (!mainWindow) {
        ShowStartupError("Unable to create the main window");
        return NULL;
    }

    // The window is still hidden, so any warning shows before the first page.
    WarnAboutUnreadFiles(mainWindow, LoadImages());
    const WorkingTableChoice choice = ChooseWorkingTable();
    if (const std::string warning = WorkingTableWarning(choice); !warning.empty())
        MessageBoxUtf8(mainWindow, warning, "Error", MB_ICONWARNING);
    ScriptTable = LoadWindowTable(choice.path);
    if (!ScriptTable.warning.empty())
        MessageBoxUtf8(mainWindow, ScriptTable.warning, "Error", MB_ICONWARNING);

    ViewState = InitialViewState();

    ShowWindow(mainWindow, showCommand);
    UpdateWindow(mainWindow);
    return mainWindow;
}

int RunMessageLoop()
{
    MSG message = {};
    while (GetMessageA(&message, NULL, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}
