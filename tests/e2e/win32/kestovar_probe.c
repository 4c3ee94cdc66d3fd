/* kestovar-probe: looks at and drives the top-level windows of another
 * program in the same Wine prefix, for the end-to-end tests. Windows are found
 * by their exact title among the top-level windows, visible ones first.
 *
 *   kestovar-probe visible TITLE        prints 1 or 0 (exit 1 when no window)
 *   kestovar-probe window-rect TITLE    prints x y w h of the whole window on screen
 *   kestovar-probe client-rect TITLE    prints x y w h of the client area on screen
 *   kestovar-probe controls TITLE       one line per child: id, class, enabled, text
 *                                         (texts of controls and message boxes in UTF-8)
 *   kestovar-probe window TITLE         class name, class style, window style, enabled
 *   kestovar-probe layout TITLE         the window's style and client size, then one line
 *                                         per child: id, class, style, x y w h in the client
 *   kestovar-probe text TITLE ID        the text of one control
 *   kestovar-probe click TITLE ID       presses a push button; fails when it is disabled
 *   kestovar-probe close TITLE          the close box: WM_SYSCOMMAND SC_CLOSE
 *   kestovar-probe message-box CAPTION  prints the text of a visible message box
 *   kestovar-probe owner TITLE          prints the title of the window's owner
 *   kestovar-probe windows              every top-level window: visible, class, title
 *   kestovar-probe icon NAME            the system icon warning|error|information|question
 *                                         drawn on the dialog colour: its size, then one
 *                                         line of RRGGBB pixels per row
 *   kestovar-probe hold FILE            keeps FILE open, as a program reading it would,
 *                                         until its standard input ends
 *
 * Clicks and closes are posted, never sent: the other program may
 * open a modal message box while it handles them, and a sent message would
 * wait for that box. The caller watches for the effect. */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The search of FindTopLevel: the title to match and the best window so far. */
struct WindowSearch {
    const char* title;
    HWND found;
    int foundVisible;
};

static BOOL CALLBACK MatchTopLevel(HWND window, LPARAM param)
{
    struct WindowSearch* search = (struct WindowSearch*)param;
    char title[512];
    GetWindowTextA(window, title, sizeof title);
    if (strcmp(title, search->title) == 0) {
        int visible = IsWindowVisible(window) ? 1 : 0;
        if (!search->found || (visible && !search->foundVisible)) {
            search->found = window;
            search->foundVisible = visible;
        }
    }
    return TRUE;
}

/* A top-level window titled `title`, a visible one when there is one. */
static HWND FindTopLevel(const char* title)
{
    struct WindowSearch search = {title, NULL, 0};
    EnumWindows(MatchTopLevel, (LPARAM)&search);
    return search.found;
}

static HWND RequireWindow(const char* title)
{
    HWND window = FindTopLevel(title);
    if (!window)
        printf("no window titled \"%s\"\n", title);
    return window;
}

static int Visible(const char* title)
{
    HWND window = FindTopLevel(title);
    if (!window) {
        printf("0\n");
        return 1;
    }
    printf("%d\n", IsWindowVisible(window) ? 1 : 0);
    return 0;
}

static int WindowRect(const char* title)
{
    HWND window = RequireWindow(title);
    RECT frame;
    if (!window)
        return 1;
    if (!GetWindowRect(window, &frame)) {
        printf("cannot read the window rectangle\n");
        return 1;
    }
    printf("%ld %ld %ld %ld\n", frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top);
    return 0;
}

static int ClientRect(const char* title)
{
    HWND window = RequireWindow(title);
    RECT client;
    POINT origin = {0, 0};
    if (!window)
        return 1;
    if (!GetClientRect(window, &client) || !ClientToScreen(window, &origin)) {
        printf("cannot read the client area\n");
        return 1;
    }
    printf("%ld %ld %ld %ld\n", origin.x, origin.y, client.right - client.left, client.bottom - client.top);
    return 0;
}

/* The text of a control, read across processes with WM_GETTEXT, as UTF-8:
 * wide, so that no letter passes through the ANSI code page of the locale
 * the test runs in. */
static void ControlText(HWND control, char* text, int size)
{
    WCHAR wide[4096];
    wide[0] = 0;
    text[0] = '\0';
    SendMessageW(control, WM_GETTEXT, (WPARAM)(sizeof wide / sizeof wide[0]), (LPARAM)wide);
    if (WideCharToMultiByte(CP_UTF8, 0, wide, -1, text, size, NULL, NULL) == 0)
        text[0] = '\0';
}

static BOOL CALLBACK PrintControl(HWND control, LPARAM param)
{
    char windowClass[64];
    char text[4096];
    (void)param;
    GetClassNameA(control, windowClass, sizeof windowClass);
    ControlText(control, text, sizeof text);
    printf("%d\t%s\t%d\t%s\n", (int)(short)GetDlgCtrlID(control), windowClass,
           IsWindowEnabled(control) ? 1 : 0, text);
    return TRUE;
}

static int Controls(const char* title)
{
    HWND window = RequireWindow(title);
    if (!window)
        return 1;
    EnumChildWindows(window, PrintControl, 0);
    return 0;
}

static BOOL CALLBACK PrintControlLayout(HWND control, LPARAM param)
{
    char windowClass[64];
    RECT frame;
    POINT origin;
    GetClassNameA(control, windowClass, sizeof windowClass);
    GetWindowRect(control, &frame);
    origin.x = frame.left;
    origin.y = frame.top;
    ScreenToClient((HWND)param, &origin);
    printf("%d\t%s\t%08lx\t%ld %ld %ld %ld\n", (int)(short)GetDlgCtrlID(control), windowClass,
           (unsigned long)GetWindowLongA(control, GWL_STYLE), origin.x, origin.y, frame.right - frame.left,
           frame.bottom - frame.top);
    return TRUE;
}

static int WindowInfo(const char* title)
{
    HWND window = RequireWindow(title);
    char windowClass[256];
    if (!window)
        return 1;
    GetClassNameA(window, windowClass, sizeof windowClass);
    printf("%s\t%08lx\t%08lx\t%d\n", windowClass, (unsigned long)GetClassLongA(window, GCL_STYLE),
           (unsigned long)GetWindowLongA(window, GWL_STYLE), IsWindowEnabled(window) ? 1 : 0);
    return 0;
}

static int Layout(const char* title)
{
    HWND window = RequireWindow(title);
    RECT client;
    if (!window)
        return 1;
    GetClientRect(window, &client);
    printf("%08lx\t%ld %ld\n", (unsigned long)GetWindowLongA(window, GWL_STYLE), client.right, client.bottom);
    EnumChildWindows(window, PrintControlLayout, (LPARAM)window);
    return 0;
}

static HWND RequireControl(const char* title, const char* idText)
{
    HWND window = RequireWindow(title);
    HWND control;
    if (!window)
        return NULL;
    control = GetDlgItem(window, atoi(idText));
    if (!control)
        printf("\"%s\" has no control %s\n", title, idText);
    return control;
}

static int Text(const char* title, const char* idText)
{
    HWND control = RequireControl(title, idText);
    char text[4096];
    if (!control)
        return 1;
    ControlText(control, text, sizeof text);
    printf("%s\n", text);
    return 0;
}

/* A mouse click cannot press a disabled button; BM_CLICK can, so look first. */
static int Click(const char* title, const char* idText)
{
    HWND control = RequireControl(title, idText);
    if (!control)
        return 1;
    if (!IsWindowEnabled(control)) {
        printf("control %s is disabled\n", idText);
        return 2;
    }
    PostMessageA(control, BM_CLICK, 0, 0);
    return 0;
}

static int Close(const char* title)
{
    HWND window = RequireWindow(title);
    if (!window)
        return 1;
    PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    return 0;
}

/* A message box is a dialog whose text is the static control 0xFFFF. */
static int MessageBoxText(const char* caption)
{
    HWND box = FindTopLevel(caption);
    HWND text;
    char buffer[16384];
    if (!box || !IsWindowVisible(box)) {
        printf("no visible message box \"%s\"\n", caption);
        return 1;
    }
    text = GetDlgItem(box, 0xFFFF);
    if (!text) {
        printf("\"%s\" has no message text\n", caption);
        return 1;
    }
    ControlText(text, buffer, sizeof buffer);
    printf("%s\n", buffer);
    return 0;
}

/* The window that owns TITLE: for a message box, the window it was shown for. */
static int Owner(const char* title)
{
    HWND window = RequireWindow(title);
    HWND owner;
    char ownerTitle[512];
    if (!window)
        return 1;
    owner = GetWindow(window, GW_OWNER);
    if (!owner) {
        printf("\"%s\" has no owner\n", title);
        return 1;
    }
    GetWindowTextA(owner, ownerTitle, sizeof ownerTitle);
    printf("%s\n", ownerTitle);
    return 0;
}

static BOOL CALLBACK PrintTopLevel(HWND window, LPARAM param)
{
    char windowClass[64];
    char title[512];
    (void)param;
    GetClassNameA(window, windowClass, sizeof windowClass);
    GetWindowTextA(window, title, sizeof title);
    printf("%d\t%s\t%s\n", IsWindowVisible(window) ? 1 : 0, windowClass, title);
    return TRUE;
}

static int Windows(void)
{
    EnumWindows(PrintTopLevel, 0);
    return 0;
}

/* Open for reading and shared for reading only: while it is held, others
 * may read the file but neither write, replace nor delete it. Prints "held"
 * once the file is open. */
static int Hold(const char* fileName)
{
    HANDLE file = CreateFileA(fileName, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) {
        printf("cannot open \"%s\": error %lu\n", fileName, GetLastError());
        return 1;
    }
    printf("held\n");
    fflush(stdout);
    while (getchar() != EOF) {
    }
    CloseHandle(file);
    return 0;
}

/* What a message box with that icon shows in its icon control, drawn here
   by the system itself. */
static int Icon(const char* name)
{
    static const struct {
        const char* name;
        LPCSTR id;
    } icons[] = {
        {"warning", IDI_WARNING}, {"error", IDI_ERROR}, {"information", IDI_INFORMATION}, {"question", IDI_QUESTION},
    };
    size_t i;
    int size = GetSystemMetrics(SM_CXICON);
    int x, y;
    HDC screen, dc;
    HBITMAP bitmap;
    RECT all;
    for (i = 0; i < sizeof icons / sizeof icons[0] && strcmp(name, icons[i].name) != 0; ++i) {
    }
    if (i == sizeof icons / sizeof icons[0]) {
        printf("no icon \"%s\"\n", name);
        return 1;
    }
    screen = GetDC(NULL);
    dc = CreateCompatibleDC(screen);
    bitmap = CreateCompatibleBitmap(screen, size, size);
    SelectObject(dc, bitmap);
    SetRect(&all, 0, 0, size, size);
    FillRect(dc, &all, GetSysColorBrush(COLOR_3DFACE));
    DrawIconEx(dc, 0, 0, LoadIconA(NULL, icons[i].id), size, size, 0, NULL, DI_NORMAL);
    printf("%d\n", size);
    for (y = 0; y < size; ++y) {
        for (x = 0; x < size; ++x) {
            COLORREF pixel = GetPixel(dc, x, y);
            printf("%02x%02x%02x", GetRValue(pixel), GetGValue(pixel), GetBValue(pixel));
        }
        printf("\n");
    }
    DeleteDC(dc);
    DeleteObject(bitmap);
    ReleaseDC(NULL, screen);
    return 0;
}

static int Usage(void)
{
    printf("usage: kestovar-probe visible|window-rect|client-rect|controls|window|layout|close|message-box|owner TITLE\n"
           "       kestovar-probe text|click TITLE ID\n"
           "       kestovar-probe windows\n"
           "       kestovar-probe icon warning|error|information|question\n"
           "       kestovar-probe hold FILE\n");
    return 64;
}

/* The commands followed by one word: a title, or the file name of hold. */
static const struct {
    const char* name;
    int (*run)(const char* word);
} OneWordCommands[] = {
    {"visible", Visible}, {"window-rect", WindowRect}, {"client-rect", ClientRect},
    {"controls", Controls}, {"window", WindowInfo}, {"layout", Layout}, {"close", Close}, {"message-box", MessageBoxText},
    {"owner", Owner}, {"hold", Hold}, {"icon", Icon},
};

/* The commands followed by a title and a control id. */
static const struct {
    const char* name;
    int (*run)(const char* title, const char* idText);
} ControlCommands[] = {
    {"text", Text}, {"click", Click},
};

static int RunCommand(int count, char** words)
{
    size_t i;
    if (count == 1 && strcmp(words[0], "windows") == 0)
        return Windows();
    for (i = 0; count == 2 && i < sizeof OneWordCommands / sizeof OneWordCommands[0]; ++i) {
        if (strcmp(words[0], OneWordCommands[i].name) == 0)
            return OneWordCommands[i].run(words[1]);
    }
    for (i = 0; count == 3 && i < sizeof ControlCommands / sizeof ControlCommands[0]; ++i) {
        if (strcmp(words[0], ControlCommands[i].name) == 0)
            return ControlCommands[i].run(words[1], words[2]);
    }
    return Usage();
}

int main(int argc, char** argv)
{
    int result = RunCommand(argc - 1, argv + 1);
    fflush(stdout);
    return result;
}
