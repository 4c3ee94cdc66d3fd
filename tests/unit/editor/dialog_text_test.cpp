#include "editor/dialog_text.h"

#include "platform/standin/standin.h"
#include "res/resource.h"
#include "rom/char_table.h"
#include "tests/unit/editor/string_editor_fixture.h"
#include "tests/unit/support/test_support.h"

#include <string>

namespace {

using testing_support::PutScriptString;

// On a system whose ANSI code page is not Windows-1252 the script's accented
// letters would not survive the ANSI calls; the dialog's text still reaches
// the character table as Windows-1252.
class NonWesternCodePageTest : public StringEditorDialogTest {
protected:
    void BeforeOpening() override { standin::SetAnsiCodePage(932); }

    void TypeWide(int controlId, const std::u16string& text)
    {
        SetWindowTextW(GetDlgItem(dialog_, controlId), text.c_str());
    }

    std::u16string WideText(int controlId) const
    {
        WCHAR text[256];
        GetWindowTextW(GetDlgItem(dialog_, controlId), text, 256);
        return text;
    }
};

TEST_F(NonWesternCodePageTest, AccentedLettersReachTheTableAndComeBack)
{
    PutScriptString(WorkingImage, 0x100, "L'\xE9t\xE9 \xE0 Paris");  // L'été à Paris
    TypeWide(IDC_FIND_TEXT, u"\u00e9t\u00e9");
    ASSERT_TRUE(standin::ClickButton(dialog_, IDC_SEARCH));
    EXPECT_TRUE(standin::MessageBoxes().empty());
    EXPECT_EQ(WideText(IDC_ADDRESS), u"100");
    EXPECT_EQ(WideText(IDC_LENGTH), u"13");
    EXPECT_EQ(WideText(IDC_MODIFY_TEXT), u"L'\u00e9t\u00e9 \u00e0 Paris\u00ac");

    // A special character from the list goes in as the same letter.
    standin::SelectListItem(dialog_, IDC_FIND_SPECIAL, 3);
    ASSERT_TRUE(standin::ClickButton(dialog_, IDC_FIND_APPEND));
    EXPECT_EQ(WideText(IDC_FIND_TEXT), u"\u00e9t\u00e9\u00e7");

    TypeWide(IDC_MODIFY_TEXT, u"\u00e7a \u00eatre");
    ASSERT_TRUE(standin::ClickButton(dialog_, IDC_REPLACE));
    const uint8_t codes[] = {83, 53, 0, 86, 72, 70, 57};  // ç a space ê t r e
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(UnitAt(0x100 + 2 * i), codes[i]) << "unit " << i;
    EXPECT_EQ(UnitAt(0x100 + 2 * 7), 0) << "past the text: a space";
}

TEST_F(NonWesternCodePageTest, ReadAndWriteKeepLimitsAndCharacters)
{
    // Every text character of the table, read back byte for byte.
    std::string all;
    for (int code = 1; code < CharTableSize; ++code)
        all += static_cast<char>(RomCodeToText(static_cast<uint8_t>(code)));
    WriteControlText(dialog_, IDC_MODIFY_TEXT, all.c_str());
    char text[200];
    ReadControlText(dialog_, IDC_MODIFY_TEXT, text, sizeof text);
    EXPECT_EQ(std::string(text), all);

    // The limit counts the terminating zero, as GetWindowTextA's does.
    ReadControlText(dialog_, IDC_MODIFY_TEXT, text, 5);
    EXPECT_EQ(std::string(text), all.substr(0, 4));
}

// The stand-in's own code page, Windows-1252.
class DialogText : public StringEditorDialogTest {};

TEST_F(DialogText, ReadsAndWritesTheSameOnAWesternSystem)
{
    WriteControlText(dialog_, IDC_FIND_TEXT, "\xE0 bient\xF4t");
    char ansi[32];
    GetWindowTextA(GetDlgItem(dialog_, IDC_FIND_TEXT), ansi, sizeof ansi);
    EXPECT_STREQ(ansi, "\xE0 bient\xF4t");
    char text[32];
    ReadControlText(dialog_, IDC_FIND_TEXT, text, 4);
    EXPECT_STREQ(text, "\xE0 b");
}

}  // namespace
