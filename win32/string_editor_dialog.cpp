// The dialog procedure is an adapter: it reads the boxes into the editor
// model, runs the command there and writes back what the command changed.
#include "win32/string_editor_dialog.h"

#include "editor/modify_text.h"
#include "editor/string_editor.h"
#include "res/resource.h"
#include "rom/rom_image.h"
#include "win32/dialog_text.h"
#include "win32/editor_controls.h"

static_assert(OkButtonId == IDOK && CancelButtonId == IDCANCEL, "the editor's buttons are the dialog manager's");

// The string last found in WorkingImage: written only by a successful Search
// or Find Next, read by Replace String; (0, 0) at start and kept while the
// dialog is closed.
static ScriptStringExtent CurrentString = {0, 0};

// Edit boxes are read this far: the longest modify text the editor shows,
// more than any command takes of the find box.
static const int BoxReadLimit = MaxModifyTextLength;

static void FillSpecialCharacterLists(HWND dialog)
{
    for (int index = 0; index < SpecialCharacterCount; ++index) {
        const char item[2] = {SpecialCharacter(index), '\0'};
        SendDlgItemMessageA(dialog, IDC_FIND_SPECIAL, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        SendDlgItemMessageA(dialog, IDC_MODIFY_SPECIAL, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    }
}

// The chosen character is taken by its place in the list, which holds the
// same whatever code page the list's labels pass through.
static int ListChoice(HWND dialog, EditorCommand command)
{
    int listId = command == EditorCommand::FindAppend ? IDC_FIND_SPECIAL : IDC_MODIFY_SPECIAL;
    LRESULT index = SendDlgItemMessageA(dialog, listId, CB_GETCURSEL, 0, 0);
    return index >= 0 && index < SpecialCharacterCount ? static_cast<int>(index) : -1;
}

static void WriteChangedBoxes(HWND dialog, const EditorBoxes& boxes, unsigned changed)
{
    if (changed & AddressChanged)
        WriteControlText(dialog, IDC_ADDRESS, boxes.address);
    if (changed & LengthChanged)
        WriteControlText(dialog, IDC_LENGTH, boxes.length);
    if (changed & ReplaceEnabledChanged)
        EnableWindow(GetDlgItem(dialog, IDC_REPLACE), boxes.replaceEnabled ? TRUE : FALSE);
    if (changed & FindNextEnabledChanged)
        EnableWindow(GetDlgItem(dialog, IDC_FIND_NEXT), boxes.findNextEnabled ? TRUE : FALSE);
    if (changed & ModifyTextChanged)
        WriteControlText(dialog, IDC_MODIFY_TEXT, boxes.modifyText);
    if (changed & FindTextChanged)
        WriteControlText(dialog, IDC_FIND_TEXT, boxes.findText);
}

static void OnCommand(HWND dialog, EditorCommand command)
{
    // The model reads only the two edit boxes and the list of an append.
    EditorBoxes boxes = OpenedEditorBoxes();
    boxes.findText = ReadControlText(dialog, IDC_FIND_TEXT, BoxReadLimit);
    boxes.modifyText = ReadControlText(dialog, IDC_MODIFY_TEXT, BoxReadLimit);
    bool append = command == EditorCommand::FindAppend || command == EditorCommand::ModifyAppend;
    int choice = append ? ListChoice(dialog, command) : -1;

    EditorContext context = {WorkingImage, CurrentString, SaveWorkingImageUnlessChanged, SaveWorkingImage};
    EditorOutcome outcome = RunEditorCommand(boxes, command, choice, context);
    bool overwrite = false;
    if (WarningAsksToOverwrite(outcome.warning))
        overwrite = MessageBoxA(dialog, WarningText(outcome.warning), WarningCaption,
                                MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
    else if (outcome.warning != EditorWarning::None)
        MessageBoxA(dialog, WarningText(outcome.warning), WarningCaption, MB_ICONWARNING);
    WriteChangedBoxes(dialog, boxes, outcome.changed);
    if (outcome.closes)
        EndDialog(dialog, 0);
    else if (overwrite)
        OnCommand(dialog, EditorCommand::SaveOverChanges);
}

INT_PTR CALLBACK StringEditorDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        FillSpecialCharacterLists(dialog);
        return TRUE;
    case WM_COMMAND: {
        EditorCommand command;
        if (!EditorCommandOfControl(LOWORD(wParam), &command))
            return FALSE;
        OnCommand(dialog, command);
        return TRUE;
    }
    default:
        return FALSE;
    }
}
