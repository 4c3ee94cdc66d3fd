/*
 * Checks, one control id at a time, which controls of the editor dialog count as commands and
 * which command each stands for, through the lookup's return value and its out parameter.
 */
#include "win32/editor_controls.h"

#include "res/resource.h"

#include <gtest/gtest.h>

namespace {

TEST(EditorControlsTest, ButtonsAreTheCommandsOtherControlsNone)
{
    struct {
        const char* name;
        // The ids 1, 2 and -1 are Windows' own IDOK, IDCANCEL and IDC_STATIC.
        int controlId;
        bool command;
        // Compared only in rows where command is true; elsewhere Ok just fills the field.
        EditorCommand expected;
    } cases[] = {
        {"OK", 1, true, EditorCommand::Ok},
        {"Cancel", 2, true, EditorCommand::Cancel},
        {"find append", IDC_FIND_APPEND, true, EditorCommand::FindAppend},
        {"Search", IDC_SEARCH, true, EditorCommand::Search},
        {"modify append", IDC_MODIFY_APPEND, true, EditorCommand::ModifyAppend},
        {"Replace String", IDC_REPLACE, true, EditorCommand::Replace},
        {"SAVE FILE", IDC_SAVE, true, EditorCommand::Save},
        {"Find Next", IDC_FIND_NEXT, true, EditorCommand::FindNext},
        {"the find box", IDC_FIND_TEXT, false, EditorCommand::Ok},
        {"a list", IDC_FIND_SPECIAL, false, EditorCommand::Ok},
        {"the modify box", IDC_MODIFY_TEXT, false, EditorCommand::Ok},
        {"the address box", IDC_ADDRESS, false, EditorCommand::Ok},
        {"a static text", -1, false, EditorCommand::Ok},
        {"an unknown control", 4242, false, EditorCommand::Ok},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for each case, so no result carries over from the row before.
        EditorCommand command = EditorCommand::Ok;
        EXPECT_EQ(EditorCommandOfControl(c.controlId, &command), c.command);
        if (c.command) {
            EXPECT_EQ(command, c.expected);
        }
    }
}

} // namespace
