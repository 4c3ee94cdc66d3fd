// The dialog procedure is an adapter: it reads the boxes into the editor
// model, runs the command there and writes back what the command changed.
#include "win32/string_editor_dialog.h"

#include "editor/string_editor.h"
#include "res/resource.h"
#include "win32/dialog_text.h"
#include "win32/editor_controls.h"
#include "win32/startup.h"
#include "win32/window_document.h"

static_assert(OkButtonId == IDOK && CancelButtonId == IDCANCEL, "the editor's buttons are the dialog manager's");

// The string last found in WorkingImage: written only by a successful Search
// or Find Next, read by Replace String; (0, 0) at start and kept while the
// dialog is closed.
static ScriptStringExtent CurrentString = {0, 0};

// The working image's table file, or null for the game's.
static const TextTable* Table()
{
    return ScriptTable.table.get();
}

// The boxes hold UTF-8 whatever the table: the dialog is Unicode, and the
// editor converts the game's Windows-1252 characters itself, so that they
// show as themselves on every code page.
static std::string ReadBox(HWND dialog, int controlId)
{
    return ReadControlUtf8(dialog, controlId);
}

static void WriteBox(HWND dialog, int controlId, const std::string& text)
{
    WriteControlUtf8(dialog, controlId, text);
}

static int ShowWarning(HWND dialog, const EditorOutcome& outcome, UINT type)
{
    const std::string text =
        outcome.warning == EditorWarning::TextRefused ? outcome.refusal : WarningText(outcome.warning);
    return MessageBoxUtf8(dialog, text, WarningCaption, type);
}

static void FillSpecialCharacterLists(HWND dialog)
{
    for (const std::string& item : SpecialCharacterList(Table())) {
        AddListItemUtf8(dialog, IDC_FIND_SPECIAL, item);
        AddListItemUtf8(dialog, IDC_MODIFY_SPECIAL, item);
    }
}

// The chosen character is taken by its place in the list, which holds the
// same whatever code page the list's labels pass through.
static int ListChoice(HWND dialog, EditorCommand command)
{
    int listId = command == EditorCommand::FindAppend ? IDC_FIND_SPECIAL : IDC_MODIFY_SPECIAL;
    LRESULT index = SendDlgItemMessageW(dialog, listId, CB_GETCURSEL, 0, 0);
    const LRESULT count = static_cast<LRESULT>(SpecialCharacterList(Table()).size());
    return index >= 0 && index < count ? static_cast<int>(index) : -1;
}

static void WriteChangedBoxes(HWND dialog, const EditorBoxes& boxes, unsigned changed)
{
    if (changed & AddressChanged)
        WriteBox(dialog, IDC_ADDRESS, boxes.address);
    if (changed & LengthChanged)
        WriteBox(dialog, IDC_LENGTH, boxes.length);
    if (changed & ReplaceEnabledChanged)
        EnableWindow(GetDlgItem(dialog, IDC_REPLACE), boxes.replaceEnabled ? TRUE : FALSE);
    if (changed & FindNextEnabledChanged)
        EnableWindow(GetDlgItem(dialog, IDC_FIND_NEXT), boxes.findNextEnabled ? TRUE : FALSE);
    if (changed & ModifyTextChanged)
        WriteBox(dialog, IDC_MODIFY_TEXT, boxes.modifyText);
    if (changed & FindTextChanged)
        WriteBox(dialog, IDC_FIND_TEXT, boxes.findText);
}

static void OnCommand(HWND dialog, EditorCommand command)
{
    // The model reads only the two edit boxes and the list of an append.
    EditorBoxes boxes = OpenedEditorBoxes();
    boxes.findText = ReadBox(dialog, IDC_FIND_TEXT);
    boxes.modifyText = ReadBox(dialog, IDC_MODIFY_TEXT);
    bool append = command == EditorCommand::FindAppend || command == EditorCommand::ModifyAppend;
    int choice = append ? ListChoice(dialog, command) : -1;

    EditorContext context = {WorkingImage,     CurrentString, SaveWorkingImageUnlessChanged,
                             SaveWorkingImage, Table(),       ScriptTable.path.c_str()};
    EditorOutcome outcome = RunEditorCommand(boxes, command, choice, context);
    bool overwrite = false;
    if (WarningAsksToOverwrite(outcome.warning))
        overwrite = ShowWarning(dialog, outcome, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
    else if (outcome.warning != EditorWarning::None)
        ShowWarning(dialog, outcome, MB_ICONWARNING);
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
