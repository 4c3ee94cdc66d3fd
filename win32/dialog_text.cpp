#include "win32/dialog_text.h"

#include "editor/windows1252.h"
#include "translation/utf8.h"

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

std::string ReadControlUtf8(HWND dialog, int controlId)
{
    HWND control = GetDlgItem(dialog, controlId);
    const int length = GetWindowTextLengthW(control);
    if (length <= 0)
        return std::string();
    std::vector<WCHAR> wide(static_cast<size_t>(length) + 1, 0);
    const int got = GetWindowTextW(control, wide.data(), length + 1);
    return Utf16ToUtf8(std::u16string(wide.begin(), wide.begin() + (got > 0 ? got : 0)));
}

// `text` as the zero-terminated wide text the W calls take.
static std::vector<WCHAR> Wide(const std::string& text)
{
    const std::u16string characters = Utf8ToUtf16(text);
    std::vector<WCHAR> wide(characters.begin(), characters.end());
    wide.push_back(0);
    return wide;
}

void WriteControlUtf8(HWND dialog, int controlId, const std::string& text)
{
    SetWindowTextW(GetDlgItem(dialog, controlId), Wide(text).data());
}

int MessageBoxUtf8(HWND owner, const std::string& text, const char* caption, UINT type)
{
    return MessageBoxW(owner, Wide(text).data(), Wide(caption).data(), type);
}
