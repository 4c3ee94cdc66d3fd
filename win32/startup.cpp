/*
 * Takes the program from its start to a visible main window and then runs its messages.
 * StartScriptView creates the window hidden, loads the images and the table, shows the warnings
 * they give, and fills the globals that painting reads before it shows the window. RunMessageLoop
 * then dispatches messages until the window's end posts the quit message.
 */
#include "win32/startup.h"

#include "platform/file_access.h"
#include "rom/rom_image.h"
#include "script/project_file.h"
#include "script/working_table.h"
#include "translation/utf8.h"
#include "view/view_state.h"
#include "win32/dialog_text.h"
#include "win32/project_text.h"
#include "win32/script_window.h"
#include "win32/window_document.h"
#include "win32/window_moves.h"

#include <string>
#include <vector>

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

// The names of the current folder's files (not its folders), in UTF-8.
static std::vector<std::string> FolderFileNames()
{
    std::vector<std::string> names;
    WIN32_FIND_DATAW found = {};
    HANDLE search = FindFirstFileW(L"*", &found);
    // A search that cannot start gives an empty list, not an error.
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        // WCHAR has 16 bits on Windows, as char16_t has, hence the cast.
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(Utf16ToUtf8(reinterpret_cast<const char16_t*>(found.cFileName)));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

HWND StartScriptView(HINSTANCE instance, int showCommand)
{
    // Set first, because the window procedure opens the editor dialog with this instance.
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
    // Must come before the calls below that take ScriptTable: the search for unused tables and the
    // one for moved lines.
    ScriptTable = LoadWindowTable(choice.path);
    if (!ScriptTable.warning.empty())
        MessageBoxUtf8(mainWindow, ScriptTable.warning, "Error", MB_ICONWARNING);
    const bool projectFileThere = LookAtPath(ProjectFileName).kind != PathKind::Missing;
    const std::string unused = UnusedTablesWarning(UnusedTableFiles(FolderFileNames(), projectFileThere, ScriptTable));
    if (!unused.empty())
        MessageBoxUtf8(mainWindow, unused, "Error", MB_ICONWARNING);

    // The working view draws a moved message where the pointers now lead.
    WorkingMovedLines = FindMovedLines(ReferenceImage, WorkingImage, ScriptTable.endUnits);
    // Set before the window is shown, because the first paint reads ViewState and
    // WorkingMovedLines.
    ViewState = InitialViewState();

    ShowWindow(mainWindow, showCommand);
    // Sends the pending WM_PAINT straight to the window procedure, so the first page is painted
    // before the message loop runs.
    UpdateWindow(mainWindow);
    return mainWindow;
}

int RunMessageLoop()
{
    MSG message = {};
    // GetMessageA returns 0 for WM_QUIT and -1 on an error, so a plain test for non-zero would
    // keep looping on errors.
    while (GetMessageA(&message, NULL, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    // For WM_QUIT this is the value given to PostQuitMessage, which is 0 when the main window is
    // destroyed.
    return static_cast<int>(message.wParam);
}
