/*
 * Turns the id of a dialog button into its editor command, written through the pointer.
 */
#include "win32/editor_controls.h"

#include "res/resource.h"

bool EditorCommandOfControl(int controlId, EditorCommand* command)
{
    switch (controlId) {
    case OkButtonId: *command = EditorCommand::Ok; return true;
    case CancelButtonId: *command = EditorCommand::Cancel; return true;
    case IDC_FIND_APPEND: *command = EditorCommand::FindAppend; return true;
    case IDC_SEARCH: *command = EditorCommand::Search; return true;
    case IDC_MODIFY_APPEND: *command = EditorCommand::ModifyAppend; return true;
    case IDC_REPLACE: *command = EditorCommand::Replace; return true;
    case IDC_SAVE: *command = EditorCommand::Save; return true;
    case IDC_FIND_NEXT: *command = EditorCommand::FindNext; return true;
    // The command is left unwritten here, and StringEditorDialogProc passes it uninitialised, so
    // it may be read only after true.
    default: return false;
    }
}
