#include "editor/string_editor.h"

#include "editor/string_replace.h"
#include "editor/string_search.h"
#include "platform/standin/standin.h"
#include "res/resource.h"
#include "rom/char_table.h"
#include "tests/unit/editor/string_editor_fixture.h"
#include "tests/unit/support/test_support.h"

#include <cstring>
#include <sys/stat.h>
#include <string>
#include <vector>

namespace {

using testing_support::PutScriptString;
using testing_support::PutUnit;

const char NotFound[] = "Search String was not found";

// The open dialog driven as the user drives it, and read back as the user
// reads it.
class StringEditorTest : public StringEditorDialogTest {
protected:
    static void PutString(int32_t offset, const std::string& text) { PutScriptString(WorkingImage, offset, text); }

    void Type(int controlId, const std::string& text) { SetWindowTextA(GetDlgItem(dialog_, controlId), text.c_str()); }

    std::string Text(int controlId) const
    {
        static char text[3 * MaxEditedLength];
        GetWindowTextA(GetDlgItem(dialog_, controlId), text, sizeof text);
        return text;
    }

    void SelectListItem(int listId, int index) { standin::SelectListItem(dialog_, listId, index); }

    bool Enabled(int controlId) const { return IsWindowEnabled(GetDlgItem(dialog_, controlId)) != FALSE; }

    // A click the test expects to reach the dialog (the button is enabled).
    void Click(int controlId)
    {
        SCOPED_TRACE("click on " + std::to_string(controlId));
        EXPECT_TRUE(standin::ClickButton(dialog_, controlId));
    }

    void Search(const std::string& text)
    {
        Type(IDC_FIND_TEXT, text);
        Click(IDC_SEARCH);
    }

    // The boxes and buttons after a successful search found this string.
    void ExpectShown(const std::string& address, const std::string& length, const std::string& modifyText)
    {
        EXPECT_EQ(Text(IDC_ADDRESS), address);
        EXPECT_EQ(Text(IDC_LENGTH), length);
        EXPECT_EQ(Text(IDC_MODIFY_TEXT), modifyText);
        EXPECT_TRUE(Enabled(IDC_REPLACE));
        EXPECT_TRUE(Enabled(IDC_FIND_NEXT));
    }

    // The boxes and buttons after a failed search, and its one warning.
    void ExpectNotFound(size_t boxesBefore = 0)
    {
        const auto& boxes = standin::MessageBoxes();
        ASSERT_EQ(boxes.size(), boxesBefore + 1);
        EXPECT_EQ(boxes.back().owner, dialog_);
        EXPECT_EQ(boxes.back().text, NotFound);
        EXPECT_EQ(boxes.back().caption, "Error");
        EXPECT_EQ(boxes.back().flags, MB_ICONWARNING);
        EXPECT_FALSE(Enabled(IDC_REPLACE));
        EXPECT_FALSE(Enabled(IDC_FIND_NEXT));
        EXPECT_EQ(Text(IDC_ADDRESS), " ");
        EXPECT_EQ(Text(IDC_LENGTH), " ");
    }

    static uint16_t Code(char c) { return TextToRomCode(static_cast<uint8_t>(c)); }
};

const char* const SpecialItems[] = {"\xB0", "\xE0", "\xE2", "\xE7", "\xE8", "\xE9", "\xEA",
                                    "\xEE", "\xEF", "\xF4", "\xF9", "\xFB", "\xE6"};

TEST_F(StringEditorTest, OpensWithBothListsFilledAndTheStringCommandsDisabled)
{
    const std::vector<std::string> expected(std::begin(SpecialItems), std::end(SpecialItems));
    EXPECT_EQ(standin::ListItems(dialog_, IDC_FIND_SPECIAL), expected);
    EXPECT_EQ(standin::ListItems(dialog_, IDC_MODIFY_SPECIAL), expected);
    for (int box : {IDC_FIND_TEXT, IDC_MODIFY_TEXT, IDC_ADDRESS, IDC_LENGTH})
        EXPECT_EQ(Text(box), "") << "box " << box;
    for (int list : {IDC_FIND_SPECIAL, IDC_MODIFY_SPECIAL})
        EXPECT_EQ(SendDlgItemMessageA(dialog_, list, CB_GETCURSEL, 0, 0), CB_ERR) << "list " << list;
    EXPECT_FALSE(standin::ClickButton(dialog_, IDC_REPLACE));
    EXPECT_FALSE(standin::ClickButton(dialog_, IDC_FIND_NEXT));
    EXPECT_TRUE(standin::MessageBoxes().empty());
}

TEST_F(StringEditorTest, ProcedureClaimsItsOwnMessagesOnly)
{
    PutString(0x100, "Salut");
    Type(IDC_FIND_TEXT, "Salut");
    struct {
        const char* name;
        UINT message;
        WPARAM wParam;
        INT_PTR expected;
    } cases[] = {
        {"OK", WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), TRUE},
        // The notification code in the high word is not looked at.
        {"Search with another notification code", WM_COMMAND, MAKEWPARAM(IDC_SEARCH, 0x0300), TRUE},
        {"a notification of the find box", WM_COMMAND, MAKEWPARAM(IDC_FIND_TEXT, 0x0300), FALSE},
        {"a notification of a list", WM_COMMAND, MAKEWPARAM(IDC_FIND_SPECIAL, 1), FALSE},
        {"an unknown command", WM_COMMAND, MAKEWPARAM(4242, BN_CLICKED), FALSE},
        {"a message other than a command", WM_PAINT, 0, FALSE},
        {"another initialisation", WM_INITDIALOG, 0, TRUE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StringEditorDialogProc(dialog_, c.message, c.wParam, 0), c.expected);
        EXPECT_FALSE(standin::DialogEnded(dialog_));
    }
    EXPECT_EQ(Text(IDC_ADDRESS), "100") << "Search ran despite its notification code";
}

TEST_F(StringEditorTest, SearchShowsTheWholeEnclosingString)
{
    PutString(0x100, "Ahoy");
    PutString(0x200, "ahoy");
    PutString(0x300, "Bon jour");
    PutString(0x400, "Hello there");
    PutString(0x500, "Salut");
    PutString(0x7210C0, "Glyphs");
    // A string whose last unit is the image's last unit.
    PutUnit(WorkingImage, RomImageSize - 8, 0xFF00);
    PutUnit(WorkingImage, RomImageSize - 6, Code('F'));
    PutUnit(WorkingImage, RomImageSize - 4, Code('i'));
    PutUnit(WorkingImage, RomImageSize - 2, Code('n'));
    struct {
        const char* name;
        const char* text;
        const char* address;
        const char* length;
        const char* modifyText;
    } cases[] = {
        {"capital A", "Ahoy", "100", "4", "Ahoy\xAC"},
        {"case-sensitive: small a", "ahoy", "200", "4", "ahoy\xAC"},
        // K has no pair: it searches for the space's code, as a space does.
        {"capital K finds a space", "K", "300", "8", "Bon jour\xAC"},
        {"a space", " ", "300", "8", "Bon jour\xAC"},
        {"match in mid-string", "there", "400", "11", "Hello there\xAC"},
        {"five characters", "Salut", "500", "5", "Salut\xAC"},
        {"address in lowercase hex", "lyph", "7210c0", "6", "Glyphs\xAC"},
        {"match at the image end", "in", "7ffffa", "3", "Fin\xAC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Search(c.text);
        ExpectShown(c.address, c.length, c.modifyText);
    }
    EXPECT_TRUE(standin::MessageBoxes().empty());
}

TEST_F(StringEditorTest, SearchTakesTheFirst79CharactersOfTheFindBox)
{
    std::string text79;
    for (int i = 0; i < 79; ++i)
        text79 += static_cast<char>('a' + i % 26);
    std::string decoy = text79;
    decoy[78] = 'Z';  // differs only in the 79th character
    PutString(0x1000, decoy);
    PutString(0x2000, text79 + "Q");

    Search(text79);
    ExpectShown("2000", "80", text79 + "Q\xAC");

    // An 80th character is not searched for, so the 79 still match here.
    Search(text79 + "R");
    EXPECT_EQ(Text(IDC_ADDRESS), "2000");
    EXPECT_TRUE(standin::MessageBoxes().empty());
}

TEST_F(StringEditorTest, FindNextGoesOnAfterTheCurrentString)
{
    PutString(0x100, "ba ba");  // two occurrences in one string
    PutString(0x200, "xbay");
    Search("ba");
    ExpectShown("100", "5", "ba ba\xAC");
    Click(IDC_FIND_NEXT);
    ExpectShown("200", "4", "xbay\xAC");
    EXPECT_EQ(CurrentString.offset, 0x200);
    EXPECT_EQ(CurrentString.length, 4);

    // After the last match: the warning, and both commands taken away.
    Click(IDC_FIND_NEXT);
    ExpectNotFound();
    EXPECT_EQ(Text(IDC_MODIFY_TEXT), "xbay\xAC") << "the modify box keeps its text";
    EXPECT_EQ(CurrentString.offset, 0x200) << "a failed search keeps CurrentString";
    EXPECT_EQ(CurrentString.length, 4);
    EXPECT_FALSE(standin::ClickButton(dialog_, IDC_FIND_NEXT));
    EXPECT_FALSE(standin::ClickButton(dialog_, IDC_REPLACE));

    // Search starts at offset 0 again, whatever CurrentString holds.
    Click(IDC_SEARCH);
    ExpectShown("100", "5", "ba ba\xAC");
}

TEST_F(StringEditorTest, FindNextReadsTheFindBoxAgain)
{
    PutString(0x100, "alpha");
    PutString(0x200, "beta");
    PutString(0x300, "alpha beta");
    Search("alpha");
    EXPECT_EQ(Text(IDC_ADDRESS), "100");
    Type(IDC_FIND_TEXT, "beta");
    Click(IDC_FIND_NEXT);
    EXPECT_EQ(Text(IDC_ADDRESS), "200");
    Type(IDC_FIND_TEXT, "alpha");
    Click(IDC_FIND_NEXT);
    ExpectShown("300", "10", "alpha beta\xAC");
}

TEST_F(StringEditorTest, AnEmptyFindBoxIsNotFound)
{
    PutString(0x100, "Salut");
    Search("Salut");
    Search("");
    ExpectNotFound();
    EXPECT_EQ(CurrentString.offset, 0x100);
}

TEST_F(StringEditorTest, StringCommandsFollowTheLastSearchAndStartDisabled)
{
    PutString(0x100, "Salut");
    Search("Nowhere");
    ExpectNotFound(0);
    Search("Salut");
    ExpectShown("100", "5", "Salut\xAC");
    Click(IDC_FIND_NEXT);
    ExpectNotFound(1);
    Search("Salut");
    EXPECT_TRUE(Enabled(IDC_REPLACE));

    standin::PressKey(dialog_, VK_ESCAPE);
    ASSERT_TRUE(standin::DialogEnded(dialog_));
    dialog_ = OpenDialog();
    EXPECT_FALSE(Enabled(IDC_REPLACE));
    EXPECT_FALSE(Enabled(IDC_FIND_NEXT));
}

TEST_F(StringEditorTest, CurrentStringSurvivesClosingTheDialog)
{
    PutString(0x100, "Salut");
    Search("Salut");
    SelectListItem(IDC_FIND_SPECIAL, 2);
    Click(IDCANCEL);
    ASSERT_TRUE(standin::DialogEnded(dialog_));

    dialog_ = OpenDialog();
    EXPECT_EQ(CurrentString.offset, 0x100);
    EXPECT_EQ(CurrentString.length, 5);
    for (int box : {IDC_FIND_TEXT, IDC_MODIFY_TEXT, IDC_ADDRESS, IDC_LENGTH})
        EXPECT_EQ(Text(box), "") << "box " << box;
    EXPECT_EQ(SendDlgItemMessageA(dialog_, IDC_FIND_SPECIAL, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_FALSE(standin::ClickButton(dialog_, IDC_FIND_NEXT));
}

TEST_F(StringEditorTest, AppendPutsTheChosenCharacterAtTheEnd)
{
    const std::string long100(100, 'w');
    struct {
        const char* name;
        int editId;
        int listId;
        std::string before;
        int choice;  // -1: nothing chosen
        std::string after;
    } cases[] = {
        {"find box, a choice", IDC_FIND_TEXT, IDC_FIND_SPECIAL, "abc", 5, "abc\xE9"},
        {"find box, no choice", IDC_FIND_TEXT, IDC_FIND_SPECIAL, "abc", -1, "abc"},
        {"find box cut to 79", IDC_FIND_TEXT, IDC_FIND_SPECIAL, long100, 0, std::string(79, 'w') + "\xB0"},
        {"find box cut to 79, no choice", IDC_FIND_TEXT, IDC_FIND_SPECIAL, long100, -1, std::string(79, 'w')},
        {"modify box, a choice", IDC_MODIFY_TEXT, IDC_MODIFY_SPECIAL, "Salut\xAC", 12, "Salut\xAC\xE6"},
        {"modify box, no choice", IDC_MODIFY_TEXT, IDC_MODIFY_SPECIAL, "Salut", -1, "Salut"},
        {"modify box kept whole", IDC_MODIFY_TEXT, IDC_MODIFY_SPECIAL, long100, 3, long100 + "\xE7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Type(c.editId, c.before);
        SelectListItem(c.listId, c.choice);
        Click(c.editId == IDC_FIND_TEXT ? IDC_FIND_APPEND : IDC_MODIFY_APPEND);
        EXPECT_EQ(Text(c.editId), c.after);
    }
    // Each append touches only its own box.
    EXPECT_EQ(Text(IDC_FIND_TEXT), std::string(79, 'w'));
    EXPECT_TRUE(standin::MessageBoxes().empty());
}

TEST_F(StringEditorTest, AppendToALongStringsTextKeepsItsEndMarker)
{
    PutString(0x1000, std::string(MaxEditedLength, 'x'));
    Search("xxx");
    ASSERT_EQ(Text(IDC_MODIFY_TEXT), std::string(MaxEditedLength, 'x') + "\xAC");
    SelectListItem(IDC_MODIFY_SPECIAL, 5);
    Click(IDC_MODIFY_APPEND);
    EXPECT_EQ(Text(IDC_MODIFY_TEXT), std::string(MaxEditedLength, 'x') + "\xAC\xE9");
}

TEST_F(StringEditorTest, ReplaceOverwritesTheCurrentStringInPlace)
{
    PutString(0x100, "Bonjour");
    PutString(0x200, "Bonjour");
    Search("Bonjour");
    // Five characters and the end marker: the marker and the last unit become spaces.
    Type(IDC_MODIFY_TEXT, "Salut\xAC");
    Click(IDC_REPLACE);
    const uint16_t salut[] = {Code('S'), Code('a'), Code('l'), Code('u'), Code('t'), 0, 0, 0xFF00};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(UnitAt(0x100 + 2 * i), salut[i]) << "unit " << i;
    // Nothing else changes: no message, no box, CurrentString.
    EXPECT_TRUE(standin::MessageBoxes().empty());
    EXPECT_EQ(Text(IDC_ADDRESS), "100");
    EXPECT_EQ(Text(IDC_LENGTH), "7");
    EXPECT_EQ(Text(IDC_MODIFY_TEXT), "Salut\xAC");
    EXPECT_EQ(CurrentString.offset, 0x100);
    EXPECT_EQ(CurrentString.length, 7);

    // Twice: the same units; Find Next then goes on after the string.
    Click(IDC_REPLACE);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(UnitAt(0x100 + 2 * i), salut[i]) << "unit " << i;
    Click(IDC_FIND_NEXT);
    EXPECT_EQ(Text(IDC_ADDRESS), "200");

    // Nine characters over seven: the last two are dropped.
    Type(IDC_MODIFY_TEXT, "Au revoir");
    Click(IDC_REPLACE);
    const std::string written = "Au revo";
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(UnitAt(0x200 + 2 * i), Code(written[i])) << "unit " << i;
    EXPECT_EQ(UnitAt(0x200 + 14), 0xFF00);
}

TEST_F(StringEditorTest, ReplaceWritesLongStringsUpToTheEditedLength)
{
    // 200 characters: past the find box's 79, within the edited length.
    PutString(0x1000, std::string(200, 'x'));
    Search("x");
    Type(IDC_MODIFY_TEXT, std::string(200, 'q'));
    Click(IDC_REPLACE);
    EXPECT_EQ(UnitAt(0x1000), Code('q'));
    EXPECT_EQ(UnitAt(0x1000 + 2 * 199), Code('q'));
    EXPECT_EQ(UnitAt(0x1000 + 2 * 200), 0xFF00);

    // Longer than the edited length: shown cut, and only that much written.
    const int32_t Offset = 0x4000;
    const int32_t Length = MaxEditedLength + 10;
    PutString(Offset, std::string(Length, 'y'));
    Search("yy");
    EXPECT_EQ(Text(IDC_LENGTH), std::to_string(Length));
    EXPECT_EQ(Text(IDC_MODIFY_TEXT), std::string(MaxEditedLength, 'y'));
    Type(IDC_MODIFY_TEXT, std::string(MaxEditedLength + 5, 'z'));
    Click(IDC_REPLACE);
    EXPECT_EQ(UnitAt(Offset), Code('z'));
    EXPECT_EQ(UnitAt(Offset + 2 * (MaxEditedLength - 1)), Code('z'));
    for (int32_t i = MaxEditedLength; i < Length; ++i)
        ASSERT_EQ(UnitAt(Offset + 2 * i), Code('y')) << "unit " << i;
}

TEST_F(StringEditorTest, OkAndEnterLeaveTheDialogOpen)
{
    PutString(0x100, "Salut");
    Search("Salut");
    Click(IDOK);
    standin::PressKey(GetDlgItem(dialog_, IDC_FIND_TEXT), VK_RETURN);
    EXPECT_FALSE(standin::DialogEnded(dialog_));
    ExpectShown("100", "5", "Salut\xAC");
    EXPECT_TRUE(standin::MessageBoxes().empty());
}

TEST_F(StringEditorTest, CancelEscapeAndTheCloseBoxEndTheDialog)
{
    struct {
        const char* name;
        void (*close)(HWND dialog);
    } cases[] = {
        {"Cancel", [](HWND dialog) { EXPECT_TRUE(standin::ClickButton(dialog, IDCANCEL)); }},
        {"Escape", [](HWND dialog) { standin::PressKey(dialog, VK_ESCAPE); }},
        {"Escape in an edit box", [](HWND dialog) { standin::PressKey(GetDlgItem(dialog, IDC_MODIFY_TEXT), VK_ESCAPE); }},
        {"close box", [](HWND dialog) { standin::ClickCloseBox(dialog); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HWND dialog = OpenDialog();
        c.close(dialog);
        EXPECT_TRUE(standin::DialogEnded(dialog));
        EXPECT_EQ(standin::DialogResult(dialog), 0);
    }
}

TEST_F(StringEditorTest, SaveFileWritesTheWorkingImage)
{
    PutString(0x100, "Bonjour");
    Search("Bonjour");
    Type(IDC_MODIFY_TEXT, "Salut");
    Click(IDC_REPLACE);
    Click(IDC_SAVE);
    EXPECT_TRUE(standin::MessageBoxes().empty());
    EXPECT_FALSE(standin::DialogEnded(dialog_));
    std::vector<uint8_t> saved = testing_support::ReadFileBytes(WorkingFileName);
    ASSERT_EQ(saved.size(), static_cast<size_t>(RomImageSize));
    EXPECT_EQ(std::memcmp(saved.data(), WorkingImage.bytes, RomImageSize), 0);
    EXPECT_EQ(saved[0x100], Code('S'));
}

TEST_F(StringEditorTest, SaveFileFailureWarnsOverTheDialog)
{
    Click(IDC_SAVE);
    ASSERT_TRUE(standin::MessageBoxes().empty());
    // A working file the user made read-only is never replaced.
    chmod(WorkingFileName, 0444);
    PutString(0x100, "Bonjour");
    Click(IDC_SAVE);
    const auto& boxes = standin::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].owner, dialog_);
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_EQ(boxes[0].flags, MB_ICONWARNING);
    EXPECT_FALSE(standin::DialogEnded(dialog_));
    std::vector<uint8_t> saved = testing_support::ReadFileBytes(WorkingFileName);
    ASSERT_EQ(saved.size(), static_cast<size_t>(RomImageSize));
    EXPECT_EQ(saved[0x100], 0xFF) << "the file keeps what the first save wrote";
}

}  // namespace
