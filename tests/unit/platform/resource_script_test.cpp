/*
 * Checks how resource scripts become dialog templates, first with the program's own string editor
 * dialog and then with small scripts written in the tests. FindDialogTemplate looks a dialog up by
 * its id, while ParseResourceScript takes script and header as text and fills a list of dialogs or
 * an error message. The expected values are spelled out by hand, so a change to the string editor
 * dialog has to be repeated here.
 */
#include "platform/standin/standin.h"

#include "res/resource.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The styles a control gets without asking; a script can take one away with NOT.
const DWORD ChildVisible = WS_CHILD | WS_VISIBLE;

TEST(ResourceScriptTest, StringEditorTemplateIsReadWithItsControls)
{
    const standin::DialogTemplate* dialog = standin::FindDialogTemplate(IDD_STRING_EDITOR);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->caption, "Dialog");
    EXPECT_EQ(dialog->fontSize, 9);
    EXPECT_EQ(dialog->fontName, "Courier New");
    EXPECT_EQ(dialog->style, static_cast<DWORD>(DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU));
    EXPECT_EQ(dialog->width, 377);
    EXPECT_EQ(dialog->height, 142);
    // Has to stop the test on failure, since the indices below reach up to 19.
    ASSERT_EQ(dialog->controls.size(), 20u);
    // A sample of the controls, picked by their place in the script: different classes, a label
    // with id -1, a drop-down list, a read-only field and a disabled button.
    struct {
        size_t index;
        int id;
        const char* windowClass;
        DWORD style;
        int x, y, width, height;
    } spots[] = {
        {0, IDOK, "BUTTON", BS_DEFPUSHBUTTON | ChildVisible | WS_TABSTOP, 320, 7, 50, 14},
        {2, -1, "STATIC", SS_LEFT | ChildVisible | WS_GROUP, 15, 7, 167, 9},
        {5, IDC_FIND_SPECIAL, "COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | ChildVisible | WS_TABSTOP, 238, 17, 26, 132},
        {13, IDC_ADDRESS, "EDIT", WS_BORDER | ES_AUTOHSCROLL | ES_READONLY | ChildVisible | WS_TABSTOP, 15, 111, 56, 15},
        {19, IDC_FIND_NEXT, "BUTTON", BS_PUSHBUTTON | WS_DISABLED | ChildVisible | WS_TABSTOP, 83, 38, 46, 15},
    };
    for (const auto& spot : spots) {
        SCOPED_TRACE(spot.index);
        const standin::ControlTemplate& control = dialog->controls[spot.index];
        EXPECT_EQ(control.id, spot.id);
        EXPECT_EQ(control.windowClass, spot.windowClass);
        EXPECT_EQ(control.style, spot.style);
        EXPECT_EQ(control.x, spot.x);
        EXPECT_EQ(control.y, spot.y);
        EXPECT_EQ(control.width, spot.width);
        EXPECT_EQ(control.height, spot.height);
    }
    EXPECT_EQ(dialog->controls[18].text, "SAVE FILE");
    // An id that no dialog has gives null.
    EXPECT_EQ(standin::FindDialogTemplate(102), nullptr);
}

TEST(ResourceScriptTest, ScriptFeaturesBesidesTheStringEditorAreRead)
{
    // Names get their values from this text: a hex number with a comment behind it, and a sum that
    // uses another name, 0x20 + 1 = 0x21.
    const std::string header = "#pragma once\n#define IDD_SMALL 0x20 // hex\n#define IDC_NAME (IDD_SMALL + 1)\n";
    // The icon and the version block have to be passed over to reach the dialog. The version block
    // nests one BEGIN and END in another, so stopping at the first END would leave the reader in
    // the middle of it.
    const std::string script =
        "#include <windows.h>\n"
        "/* a block\n   comment */\n"
        "1 ICON \"app.ico\"\n"
        "1 VERSIONINFO\nFILEVERSION 1,0,0,0\nBEGIN\n BLOCK \"x\"\n BEGIN\n END\nEND\n"
        "IDD_SMALL DIALOG 1, 2, 30, 40\n"
        "CAPTION \"Say \"\"hi\"\"\"\n"
        "BEGIN\n"
        "    CONTROL \"Name\", IDC_NAME, EDIT, ES_LEFT | NOT WS_VISIBLE, 1, 2, 3, 4\n"
        "END\n";
    std::vector<standin::DialogTemplate> dialogs;
    std::string error;
    ASSERT_TRUE(standin::ParseResourceScript(script, header, dialogs, error)) << error;
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].id, 0x20);
    EXPECT_EQ(dialogs[0].caption, "Say \"hi\"");
    EXPECT_EQ(dialogs[0].style, static_cast<DWORD>(WS_POPUP | WS_BORDER | WS_SYSMENU | WS_CAPTION))
        << "rc's default dialog style, and CAPTION adds WS_CAPTION";
    // ES_LEFT is zero, so once NOT has removed WS_VISIBLE only WS_CHILD remains.
    ASSERT_EQ(dialogs[0].controls.size(), 1u);
    EXPECT_EQ(dialogs[0].controls[0].id, 0x21);
    EXPECT_EQ(dialogs[0].controls[0].windowClass, "EDIT");
    EXPECT_EQ(dialogs[0].controls[0].style, static_cast<DWORD>(WS_CHILD)) << "NOT takes a default style away";
}

TEST(ResourceScriptTest, FaultsAreReportedWithTheirLine)
{
    // Defines IDD_X alone, which makes IDD_Y the unknown name in the last case.
    const std::string header = "#define IDD_X 5\n";
    struct {
        const char* name;
        const char* script;
        const char* expectedLine;
        const char* expectedWord;
    } cases[] = {
        {"unknown style name", "IDD_X DIALOGEX 0, 0, 10, 10\nSTYLE WS_POPUP | WS_NOSUCH\nBEGIN\nEND\n", "line 2",
         "WS_NOSUCH"},
        {"missing comma", "IDD_X DIALOGEX 0, 0, 10, 10\nBEGIN\nCONTROL \"a\" 1, \"Button\", 0, 1, 2, 3, 4\nEND\n",
         "line 3", "','"},
        {"unknown class", "IDD_X DIALOGEX 0, 0, 10, 10\nBEGIN\nCONTROL \"a\", 1, \"ListBox\", 0, 1, 2, 3, 4\nEND\n",
         "line 3", "ListBox"},
        {"unclosed string", "IDD_X DIALOGEX 0, 0, 10, 10\nCAPTION \"open\nBEGIN\nEND\n", "line 2", "string"},
        {"missing END", "IDD_X DIALOGEX 0, 0, 10, 10\nBEGIN\nCONTROL \"a\", 1, \"Button\", 0, 1, 2, 3, 4\n",
         "line 4", "END"},
        {"unknown dialog id", "IDD_Y DIALOGEX 0, 0, 10, 10\nBEGIN\nEND\n", "line 1", "IDD_Y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<standin::DialogTemplate> dialogs;
        std::string error;
        EXPECT_FALSE(standin::ParseResourceScript(c.script, header, dialogs, error));
        EXPECT_NE(error.find(c.expectedLine), std::string::npos) << error;
        EXPECT_NE(error.find(c.expectedWord), std::string::npos) << error;
        // A dialog whose first lines were read well is not handed over when a later line fails.
        EXPECT_TRUE(dialogs.empty());
    }
}

}  // namespace
