#include "editor/dialog_text.h"

#include <cstring>

// The code page of the script's text characters.
static const UINT ScriptCodePage = 1252;

// Holds a control text on its way between Windows-1252 and the wide calls;
// used within one call only.
static WCHAR WideText[ControlTextCapacity];

// On a Windows-1252 system the ANSI calls already carry the script's
// characters; elsewhere they would pass through another code page.
static bool AnsiIsScriptCodePage()
{
    return GetACP() == ScriptCodePage;
}

void ReadControlText(HWND dialog, int controlId, char* text, int limit)
{
    if (limit <= 0)
        return;
    text[0] = '\0';
    HWND control = GetDlgItem(dialog, controlId);
    if (AnsiIsScriptCodePage()) {
        GetWindowTextA(control, text, limit);
    } else {
        int wideLimit = limit < ControlTextCapacity ? limit : ControlTextCapacity;
        WideText[0] = 0;
        GetWindowTextW(control, WideText, wideLimit);
        // One byte per character in Windows-1252, so `limit` bytes hold it all.
        if (WideCharToMultiByte(ScriptCodePage, 0, WideText, -1, text, limit, NULL, NULL) == 0)
            text[0] = '\0';
    }
    text[limit - 1] = '\0';
}

void WriteControlText(HWND dialog, int controlId, const char* text)
{
    HWND control = GetDlgItem(dialog, controlId);
    if (AnsiIsScriptCodePage()) {
        SetWindowTextA(control, text);
        return;
    }
    // Windows-1252 gives one wide character per byte; a text longer than the
    // buffer is cut.
    int length = static_cast<int>(strnlen(text, ControlTextCapacity - 1));
    int converted = MultiByteToWideChar(ScriptCodePage, 0, text, length, WideText, ControlTextCapacity - 1);
    WideText[converted > 0 ? converted : 0] = 0;
    SetWindowTextW(control, WideText);
}
