#include "editor/string_editor.h"

#include "editor/dialog_text.h"
#include "editor/string_replace.h"
#include "editor/string_search.h"
#include "res/resource.h"
#include "rom/char_table.h"
#include "rom/rom_image.h"

#include <cstdio>

// Both drop-down lists offer the characters of the codes 80 to 92, in code
// order, because a keyboard may have no key for them.
static const int FirstSpecialCode = 80;
static const int SpecialCharacterCount = CharTableSize - FirstSpecialCode;

static const char NotFoundText[] = "Search String was not found";
static const char ErrorCaption[] = "Error";

// An edit box read as the find box is: at most 79 characters.
static const int FindTextLimit = 80;
// The modify box read whole before an append, so that the EndMarker after a
// string of MaxEditedLength characters stays.
static const int ModifyTextLimit = ModifyTextCapacity;
// Room for an edit box's text as an append reads it, and the one character
// appended.
static const int AppendTextCapacity = ModifyTextLimit + 1;

// The found string's text on its way to the modify box; written by each
// successful search.
static char ModifyText[ModifyTextCapacity];

static_assert(FindTextLimit - 1 <= SearchPatternCapacity, "the whole find text is searched for");
static_assert(ModifyTextCapacity <= ControlTextCapacity, "a modify text passes whole to its box");
static_assert(AppendTextCapacity <= ControlTextCapacity, "an appended text passes whole to its box");

// The character of list item `index`, 0 to SpecialCharacterCount - 1.
static char SpecialCharacter(int index)
{
    return static_cast<char>(RomCodeToText(static_cast<uint8_t>(FirstSpecialCode + index)));
}

static void EnableControl(HWND dialog, int controlId, BOOL enable)
{
    EnableWindow(GetDlgItem(dialog, controlId), enable);
}

static void ShowFoundString(HWND dialog, bool enableFindNext)
{
    char number[16];
    std::snprintf(number, sizeof number, "%x", static_cast<unsigned>(CurrentString.offset));
    WriteControlText(dialog, IDC_ADDRESS, number);
    std::snprintf(number, sizeof number, "%d", static_cast<int>(CurrentString.length));
    WriteControlText(dialog, IDC_LENGTH, number);
    EnableControl(dialog, IDC_REPLACE, TRUE);
    if (enableFindNext)
        EnableControl(dialog, IDC_FIND_NEXT, TRUE);
    BuildModifyText(WorkingImage, CurrentString, ModifyText);
    WriteControlText(dialog, IDC_MODIFY_TEXT, ModifyText);
}

// A failed search leaves CurrentString and the modify box as they were but
// takes away the commands that act on it: a new Search is needed.
static void ShowNotFound(HWND dialog)
{
    MessageBoxA(dialog, NotFoundText, ErrorCaption, MB_ICONWARNING);
    EnableControl(dialog, IDC_REPLACE, FALSE);
    EnableControl(dialog, IDC_FIND_NEXT, FALSE);
    WriteControlText(dialog, IDC_ADDRESS, " ");
    WriteControlText(dialog, IDC_LENGTH, " ");
}

// One Search (from offset 0, enabling Find Next) or Find Next (from the end
// of CurrentString): finds the find box's text in WorkingImage and shows the
// enclosing string, or warns that it was not found.
static void RunSearch(HWND dialog, int32_t start, bool enableFindNext)
{
    char text[FindTextLimit];
    ReadControlText(dialog, IDC_FIND_TEXT, text, FindTextLimit);
    int32_t match = FindPattern(WorkingImage, start, BuildSearchPattern(text));
    if (match == NoMatch) {
        ShowNotFound(dialog);
        return;
    }
    CurrentString = LocateEnclosingString(WorkingImage, match);
    ShowFoundString(dialog, enableFindNext);
}

// The chosen character is taken by its place in the list, which holds the
// same whatever code page the list's labels pass through.
static void ReadListChoice(HWND dialog, int listId, char (&choice)[2])
{
    LRESULT index = SendDlgItemMessageA(dialog, listId, CB_GETCURSEL, 0, 0);
    bool chosen = index >= 0 && index < SpecialCharacterCount;
    choice[0] = chosen ? SpecialCharacter(static_cast<int>(index)) : '\0';
    choice[1] = '\0';
}

// Appends the character chosen in `listId` (or nothing) to the end of the
// first `editLimit` - 1 characters of the edit box `editId`.
static void AppendSpecialCharacter(HWND dialog, int editId, int listId, int editLimit)
{
    char choice[2];
    ReadListChoice(dialog, listId, choice);
    char text[AppendTextCapacity];
    ReadControlText(dialog, editId, text, editLimit < ModifyTextLimit ? editLimit : ModifyTextLimit);
    AppendText(text, sizeof text, choice);
    WriteControlText(dialog, editId, text);
}

// Writes the modify box's text over CurrentString in WorkingImage.
static void ReplaceCurrentString(HWND dialog)
{
    char text[MaxEditedLength + 1];
    ReadControlText(dialog, IDC_MODIFY_TEXT, text, EditedLength(CurrentString) + 1);
    ReplaceStringText(WorkingImage, CurrentString, text);
}

static void FillSpecialCharacterLists(HWND dialog)
{
    for (int index = 0; index < SpecialCharacterCount; ++index) {
        const char item[2] = {SpecialCharacter(index), '\0'};
        SendDlgItemMessageA(dialog, IDC_FIND_SPECIAL, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        SendDlgItemMessageA(dialog, IDC_MODIFY_SPECIAL, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    }
}

// Returns whether the command is one of the dialog's own.
static bool OnCommand(HWND dialog, int controlId)
{
    switch (controlId) {
    case IDOK:
        return true;
    case IDCANCEL:
        EndDialog(dialog, 0);
        return true;
    case IDC_FIND_APPEND:
        AppendSpecialCharacter(dialog, IDC_FIND_TEXT, IDC_FIND_SPECIAL, FindTextLimit);
        return true;
    case IDC_SEARCH:
        RunSearch(dialog, 0, true);
        return true;
    case IDC_MODIFY_APPEND:
        AppendSpecialCharacter(dialog, IDC_MODIFY_TEXT, IDC_MODIFY_SPECIAL, ModifyTextLimit);
        return true;
    case IDC_REPLACE:
        ReplaceCurrentString(dialog);
        return true;
    case IDC_SAVE:
        if (!SaveWorkingImage())
            MessageBoxA(dialog, "Unable to save output file", "Error", MB_ICONWARNING);
        return true;
    case IDC_FIND_NEXT:
        RunSearch(dialog, CurrentString.offset + 2 * CurrentString.length, false);
        return true;
    default:
        return false;
    }
}

INT_PTR CALLBACK StringEditorDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        FillSpecialCharacterLists(dialog);
        return TRUE;
    case WM_COMMAND:
        return OnCommand(dialog, LOWORD(wParam)) ? TRUE : FALSE;
    default:
        return FALSE;
    }
}
