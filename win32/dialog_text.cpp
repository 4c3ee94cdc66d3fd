/*
 * Carries text between the program's UTF-8 strings and the wide window calls, converting through
 * UTF-16 both ways.
 */
#include "win32/dialog_text.h"

#include "translation/utf8.h"

#include <vector>

std::string ReadControlUtf8(HWND dialog, int controlId)
{
    HWND control = GetDlgItem(dialog, controlId);
    const int length = GetWindowTextLengthW(control);
    if (length <= 0)
        return std::string();
    // One element more than the length, for the closing zero that GetWindowTextW writes and counts
    // in its limit.
    std::vector<WCHAR> wide(static_cast<size_t>(length) + 1, 0);
    const int got = GetWindowTextW(control, wide.data(), length + 1);
    // `got` leaves out the closing zero, so the zero stays out of the result.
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
    // The temporary vector lives until the whole statement ends, so its pointer holds throughout
    // the call.
    SetWindowTextW(GetDlgItem(dialog, controlId), Wide(text).data());
}

void AddListItemUtf8(HWND dialog, int listId, const std::string& text)
{
    SendDlgItemMessageW(dialog, listId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(text).data()));
}

int MessageBoxUtf8(HWND owner, const std::string& text, const char* caption, UINT type)
{
    return MessageBoxW(owner, Wide(text).data(), Wide(caption).data(), type);
}
