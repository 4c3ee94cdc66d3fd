// The system control classes of a dialog that behave beyond the default
// window procedure: edit boxes and drop-down lists, as the program relies on
// them.
#include "platform/standin/model.h"

#include <algorithm>
#include <cctype>

using standin::model::Window;

// EM_LIMITTEXT with 0 lifts the limit to the largest a single-line edit box takes.
static const int UnlimitedText = 0x7FFFFFFE;
static const DWORD ComboBoxTypeMask = 0x0003;

static void NotifyParent(HWND control, UINT code)
{
    Window* record = standin::model::FindRecord(control);
    if (record && record->parent)
        SendMessageA(record->parent, WM_COMMAND, MAKEWPARAM(record->id, code), reinterpret_cast<LPARAM>(control));
}

// A typed character lands at the end of the text (the caret stays there).
static void TypeCharacter(HWND edit, Window& record, unsigned char character)
{
    if (record.style & ES_READONLY)
        return;
    if (character == VK_BACK) {
        if (record.text.empty())
            return;
        record.text.pop_back();
    } else if (character >= 0x20 && record.text.size() < static_cast<size_t>(record.textLimit)) {
        record.text.push_back(static_cast<char>(character));
    } else {
        return;
    }
    NotifyParent(edit, EN_CHANGE);
}

// The limit applies to typing only: WM_SETTEXT stores any length, as Windows does.
LRESULT CALLBACK standin::model::EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* record = FindRecord(window);
    if (!record)
        return 0;
    switch (message) {
    case WM_SETTEXT:
        record->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        NotifyParent(window, EN_CHANGE);
        return TRUE;
    case EM_LIMITTEXT:
        record->textLimit = wParam == 0 || wParam > static_cast<WPARAM>(UnlimitedText) ? UnlimitedText
                                                                                       : static_cast<int>(wParam);
        return 0;
    case EM_GETLIMITTEXT:
        return record->textLimit;
    case WM_CHAR:
        TypeCharacter(window, *record, static_cast<unsigned char>(wParam));
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

static bool IsDropDownList(const Window& record)
{
    return (record.style & ComboBoxTypeMask) == CBS_DROPDOWNLIST;
}

// The text a combo box shows: its selected item; a drop-down list with no
// selection shows nothing.
static std::string ShownText(const Window& record)
{
    if (record.selection >= 0)
        return record.items[static_cast<size_t>(record.selection)];
    return IsDropDownList(record) ? std::string() : record.text;
}

static LRESULT AddItem(Window& record, const char* text)
{
    std::string item = text ? text : "";
    auto position = record.items.end();
    if (record.style & CBS_SORT) {
        position = std::upper_bound(record.items.begin(), record.items.end(), item,
                                    [](const std::string& a, const std::string& b) {
                                        return std::lexicographical_compare(
                                            a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
                                                return std::tolower(static_cast<unsigned char>(x)) <
                                                       std::tolower(static_cast<unsigned char>(y));
                                            });
                                    });
    }
    LRESULT index = position - record.items.begin();
    record.items.insert(position, item);
    if (record.selection >= index)
        ++record.selection;
    return index;
}

static bool ValidItem(const Window& record, WPARAM index)
{
    return index < record.items.size();
}

LRESULT CALLBACK standin::model::ComboBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* record = FindRecord(window);
    if (!record)
        return 0;
    switch (message) {
    case CB_ADDSTRING:
        return AddItem(*record, reinterpret_cast<const char*>(lParam));
    case CB_GETCOUNT:
        return static_cast<LRESULT>(record->items.size());
    case CB_GETCURSEL:
        return record->selection;
    case CB_SETCURSEL:
        // An index out of range (or -1) clears the choice and answers CB_ERR.
        record->selection = ValidItem(*record, wParam) ? static_cast<int>(wParam) : -1;
        return record->selection >= 0 ? record->selection : CB_ERR;
    case CB_GETLBTEXT:
        if (!ValidItem(*record, wParam) || !lParam)
            return CB_ERR;
        std::copy(record->items[wParam].begin(), record->items[wParam].end(), reinterpret_cast<char*>(lParam));
        reinterpret_cast<char*>(lParam)[record->items[wParam].size()] = 0;
        return static_cast<LRESULT>(record->items[wParam].size());
    case CB_GETLBTEXTLEN:
        return ValidItem(*record, wParam) ? static_cast<LRESULT>(record->items[wParam].size()) : CB_ERR;
    case CB_RESETCONTENT:
        record->items.clear();
        record->selection = -1;
        return CB_OKAY;
    case WM_GETTEXT:
        return CopyText(ShownText(*record), wParam, lParam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(ShownText(*record).size());
    case WM_SETTEXT:
        if (IsDropDownList(*record)) {
            // A drop-down list can only show one of its items.
            std::string text = lParam ? reinterpret_cast<const char*>(lParam) : "";
            for (size_t i = 0; i < record->items.size(); ++i) {
                if (SameName(record->items[i], text)) {
                    record->selection = static_cast<int>(i);
                    return TRUE;
                }
            }
            return CB_ERR;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}
