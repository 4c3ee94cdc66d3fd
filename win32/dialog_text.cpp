#include "win32/dialog_text.h"

#include "editor/windows1252.h"

#include <vector>

// The code page of the script's text characters.
static const UINT ScriptCodePage = 1252;

// On a Windows-1252 system the ANSI calls already carry the script's
// characters; elsewhere they would pass through another code page, so the
// text goes through the wide calls and the script's own conversion.
static bool AnsiIsScriptCodePage()
{
    return GetACP() == ScriptCodePage;
}

std::string ReadControlText(HWND dialog, int controlId, int limit)
{
    if (limit <= 0)
        return std::string();
    HWND control = GetDlgItem(dialog, controlId);
    if (AnsiIsScriptCodePage()) {
        std::vector<char> text(static_cast<size_t>(limit) + 1, '\0');
        GetWindowTextA(control, text.data(), limit + 1);
        return std::string(text.data());
    }
    std::vector<WCHAR> wide(static_cast<size_t>(limit) + 1, 0);
    GetWindowTextW(control, wide.data(), limit + 1);
    std::u16string characters;
    for (size_t i = 0; i < wide.size() && wide[i] != 0; ++i)
        characters += static_cast<char16_t>(wide[i]);
    return Utf16ToWindows1252(characters);
}

void WriteControlText(HWND dialog, int controlId, const std::string& text)
{
    HWND control = GetDlgItem(dialog, controlId);
    if (AnsiIsScriptCodePage()) {
        SetWindowTextA(control, text.c_str());
        return;
    }
    std::u16string characters = Windows1252ToUtf16(text);
    std::vector<WCHAR> wide(characters.begin(), characters.end());
    wide.push_back(0);
    SetWindowTextW(control, wide.data());
}
