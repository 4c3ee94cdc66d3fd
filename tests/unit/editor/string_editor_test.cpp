#include "editor/string_editor.h"

#include "editor/modify_text.h"
#include "editor/windows1252.h"
#include "rom/char_table.h"
#include "tests/unit/support/test_support.h"
#include "translation/table_file.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using testing_support::PutScriptString;
using testing_support::PutUnit;

// The image the editor searches and overwrites, as the window's working image.
RomImage Working;

// What the saves the tests ask for come to, and how many there were: the
// save of SAVE FILE, which looks at the file first, and the one after Yes.
SaveResult CheckedSaveResult = SaveResult::Saved;
bool SaveSucceeds = true;
int CheckedSaveCalls = 0;
int SaveCalls = 0;
SaveResult StubSaveUnlessChanged()
{
    ++CheckedSaveCalls;
    return CheckedSaveResult;
}
bool StubSave()
{
    ++SaveCalls;
    return SaveSucceeds;
}

// The editor driven as the dialog drives it: the user types into the boxes,
// chooses list items and presses enabled buttons; each command's warning is
// kept as the message box would show it.
class StringEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Control units only, so that each string a test puts in stands alone.
        std::memset(Working.bytes, 0xFF, RomImageSize);
        CheckedSaveResult = SaveResult::Saved;
        SaveSucceeds = true;
        CheckedSaveCalls = 0;
        SaveCalls = 0;
        Open();
    }

    // Opens the dialog anew; the current string outlives it.
    void Open() { boxes_ = OpenedEditorBoxes(); }

    static void PutString(int32_t offset, const std::string& text) { PutScriptString(Working, offset, text); }

    // The command of a pressed button; a disabled button cannot be pressed.
    // Returns whether the press reached the editor.
    bool Press(EditorCommand command, int listChoice = -1)
    {
        if ((command == EditorCommand::Replace && !boxes_.replaceEnabled) ||
            (command == EditorCommand::FindNext && !boxes_.findNextEnabled))
            return false;
        EditorContext context = {Working, current_, StubSaveUnlessChanged, StubSave, table_, "pt.tbl"};
        last_ = RunEditorCommand(boxes_, command, listChoice, context);
        if (last_.warning != EditorWarning::None)
            warnings_.push_back(last_.warning);
        return true;
    }

    // A press the test expects to reach the editor.
    void Click(EditorCommand command, int listChoice = -1)
    {
        SCOPED_TRACE("press of command " + std::to_string(static_cast<int>(command)));
        EXPECT_TRUE(Press(command, listChoice));
    }

    void Search(const std::string& text)
    {
        boxes_.findText = text;
        Click(EditorCommand::Search);
    }

    // The boxes and buttons after a successful search found this string.
    void ExpectShown(const std::string& address, const std::string& length, const std::string& modifyText)
    {
        EXPECT_EQ(boxes_.address, address);
        EXPECT_EQ(boxes_.length, length);
        EXPECT_EQ(boxes_.modifyText, modifyText);
        EXPECT_TRUE(boxes_.replaceEnabled);
        EXPECT_TRUE(boxes_.findNextEnabled);
    }

    // The boxes and buttons after a failed search, and its one warning.
    void ExpectNotFound(size_t warningsBefore = 0)
    {
        ASSERT_EQ(warnings_.size(), warningsBefore + 1);
        EXPECT_EQ(warnings_.back(), EditorWarning::NotFound);
        EXPECT_FALSE(boxes_.replaceEnabled);
        EXPECT_FALSE(boxes_.findNextEnabled);
        EXPECT_EQ(boxes_.address, " ");
        EXPECT_EQ(boxes_.length, " ");
    }

    static uint16_t Code(char c) { return TextToRomCode(static_cast<uint8_t>(c)); }
    static uint16_t UnitAt(int32_t offset) { return testing_support::UnitAt(Working, offset); }

    EditorBoxes boxes_;
    ScriptStringExtent current_ = {0, 0};
    const TextTable* table_ = nullptr; // the game's table
    EditorOutcome last_ = {};
    std::vector<EditorWarning> warnings_;
};

const char SpecialItems[] = {'\xB0', '\xE0', '\xE2', '\xE7', '\xE8', '\xE9', '\xEA',
                             '\xEE', '\xEF', '\xF4', '\xF9', '\xFB', '\xE6'};

TEST_F(StringEditorTest, OpensWithTheSpecialCharactersAndTheStringCommandsDisabled)
{
    ASSERT_EQ(SpecialCharacterCount, static_cast<int>(std::size(SpecialItems))) << "the list holds exactly these";
    for (int i = 0; i < SpecialCharacterCount; ++i)
        EXPECT_EQ(SpecialCharacter(i), SpecialItems[i]) << "item " << i;
    for (const std::string* box : {&boxes_.findText, &boxes_.modifyText, &boxes_.address, &boxes_.length})
        EXPECT_EQ(*box, "");
    EXPECT_FALSE(Press(EditorCommand::Replace));
    EXPECT_FALSE(Press(EditorCommand::FindNext));
    EXPECT_TRUE(warnings_.empty());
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
    PutUnit(Working, RomImageSize - 8, 0xFF00);
    PutUnit(Working, RomImageSize - 6, Code('F'));
    PutUnit(Working, RomImageSize - 4, Code('i'));
    PutUnit(Working, RomImageSize - 2, Code('n'));
    struct {
        const char* name;
        const char* text;
        const char* address;
        const char* length;
        const char* modifyText;
    } cases[] = {
        {"capital A", "Ahoy", "100", "4", "Ahoy\xC2\xAC"},
        {"case-sensitive: small a", "ahoy", "200", "4", "ahoy\xC2\xAC"},
        // K has no pair: it searches for the space's code, as a space does.
        {"capital K finds a space", "K", "300", "8", "Bon jour\xC2\xAC"},
        {"a space", " ", "300", "8", "Bon jour\xC2\xAC"},
        {"match in mid-string", "there", "400", "11", "Hello there\xC2\xAC"},
        {"five characters", "Salut", "500", "5", "Salut\xC2\xAC"},
        {"address in lowercase hex", "lyph", "7210c0", "6", "Glyphs\xC2\xAC"},
        {"match at the image end", "in", "7ffffa", "3", "Fin\xC2\xAC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Search(c.text);
        ExpectShown(c.address, c.length, c.modifyText);
        // Exactly what the dialog is to write, and no warning.
        EXPECT_EQ(last_.changed,
                  AddressChanged | LengthChanged | ReplaceEnabledChanged | FindNextEnabledChanged | ModifyTextChanged);
        EXPECT_FALSE(last_.closes);
    }
    EXPECT_TRUE(warnings_.empty());
}

TEST_F(StringEditorTest, SearchTakesTheFirst79CharactersOfTheFindBox)
{
    std::string text79;
    for (int i = 0; i < 79; ++i)
        text79 += static_cast<char>('a' + i % 26);
    std::string decoy = text79;
    decoy[78] = 'Z'; // differs only in the 79th character
    PutString(0x1000, decoy);
    PutString(0x2000, text79 + "Q");

    Search(text79);
    ExpectShown("2000", "80", text79 + "Q\xC2\xAC");

    // An 80th character is not searched for, so the 79 still match here.
    Search(text79 + "R");
    EXPECT_EQ(boxes_.address, "2000");
    EXPECT_EQ(boxes_.findText, text79 + "R") << "the find box keeps what was typed";
    EXPECT_EQ(last_.changed & FindTextChanged, 0u);
    EXPECT_TRUE(warnings_.empty());
}

TEST_F(StringEditorTest, FindNextGoesOnAfterTheCurrentString)
{
    PutString(0x100, "ba ba"); // two occurrences in one string
    PutString(0x200, "xbay");
    Search("ba");
    ExpectShown("100", "5", "ba ba\xC2\xAC");
    Click(EditorCommand::FindNext);
    ExpectShown("200", "4", "xbay\xC2\xAC");
    EXPECT_EQ(current_.offset, 0x200);
    EXPECT_EQ(current_.length, 4);
    // Find Next is already enabled: it does not enable itself again.
    EXPECT_EQ(last_.changed, AddressChanged | LengthChanged | ReplaceEnabledChanged | ModifyTextChanged);

    // After the last match: the warning, and both commands taken away.
    Click(EditorCommand::FindNext);
    ExpectNotFound();
    EXPECT_EQ(last_.changed, ReplaceEnabledChanged | FindNextEnabledChanged | AddressChanged | LengthChanged);
    EXPECT_EQ(boxes_.modifyText, "xbay\xC2\xAC") << "the modify box keeps its text";
    EXPECT_EQ(current_.offset, 0x200) << "a failed search keeps the current string";
    EXPECT_EQ(current_.length, 4);
    EXPECT_FALSE(Press(EditorCommand::FindNext));
    EXPECT_FALSE(Press(EditorCommand::Replace));

    // Search starts at offset 0 again, whatever the current string is.
    Click(EditorCommand::Search);
    ExpectShown("100", "5", "ba ba\xC2\xAC");
}

TEST_F(StringEditorTest, FindNextReadsTheFindBoxAgain)
{
    PutString(0x100, "alpha");
    PutString(0x200, "beta");
    PutString(0x300, "alpha beta");
    Search("alpha");
    EXPECT_EQ(boxes_.address, "100");
    boxes_.findText = "beta";
    Click(EditorCommand::FindNext);
    EXPECT_EQ(boxes_.address, "200");
    boxes_.findText = "alpha";
    Click(EditorCommand::FindNext);
    ExpectShown("300", "10", "alpha beta\xC2\xAC");
}

TEST_F(StringEditorTest, AnEmptyFindBoxIsNotFound)
{
    PutString(0x100, "Salut");
    Search("Salut");
    Search("");
    ExpectNotFound();
    EXPECT_EQ(current_.offset, 0x100);
}

TEST_F(StringEditorTest, StringCommandsFollowTheLastSearchAndStartDisabled)
{
    PutString(0x100, "Salut");
    Search("Nowhere");
    ExpectNotFound(0);
    Search("Salut");
    ExpectShown("100", "5", "Salut\xC2\xAC");
    Click(EditorCommand::FindNext);
    ExpectNotFound(1);
    Search("Salut");
    EXPECT_TRUE(boxes_.replaceEnabled);

    Click(EditorCommand::Cancel);
    EXPECT_TRUE(last_.closes);
    Open();
    EXPECT_FALSE(Press(EditorCommand::Replace));
    EXPECT_FALSE(Press(EditorCommand::FindNext));
}

TEST_F(StringEditorTest, CurrentStringSurvivesClosingTheDialog)
{
    PutString(0x100, "Salut");
    Search("Salut");
    Click(EditorCommand::Cancel);
    ASSERT_TRUE(last_.closes);

    Open();
    EXPECT_EQ(current_.offset, 0x100);
    EXPECT_EQ(current_.length, 5);
    for (const std::string* box : {&boxes_.findText, &boxes_.modifyText, &boxes_.address, &boxes_.length})
        EXPECT_EQ(*box, "");
    EXPECT_FALSE(Press(EditorCommand::FindNext));
}

// `text` `count` times over.
std::string Repeated(const std::string& text, int count)
{
    std::string repeated;
    for (int i = 0; i < count; ++i)
        repeated += text;
    return repeated;
}

TEST_F(StringEditorTest, AppendPutsTheChosenCharacterAtTheEnd)
{
    const std::string long100(100, 'w');
    struct {
        const char* name;
        EditorCommand command;
        std::string before;
        int choice; // -1: nothing chosen
        std::string after;
    } cases[] = {
        {"find box, a choice", EditorCommand::FindAppend, "abc", 5, "abc\xC3\xA9"},
        {"find box, no choice", EditorCommand::FindAppend, "abc", -1, "abc"},
        {"find box cut to 79", EditorCommand::FindAppend, long100, 0, std::string(79, 'w') + "\xC2\xB0"},
        {"find box cut to 79, no choice", EditorCommand::FindAppend, long100, -1, std::string(79, 'w')},
        {"find box cut to 79 letters, not bytes", EditorCommand::FindAppend, Repeated("\xC3\xA9", 100), 1,
         Repeated("\xC3\xA9", 79) + "\xC3\xA0"},
        {"modify box, a choice", EditorCommand::ModifyAppend, "Salut\xC2\xAC", 12, "Salut\xC2\xAC\xC3\xA6"},
        {"modify box, no choice", EditorCommand::ModifyAppend, "Salut", -1, "Salut"},
        {"modify box kept whole", EditorCommand::ModifyAppend, long100, 3, long100 + "\xC3\xA7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool find = c.command == EditorCommand::FindAppend;
        std::string& box = find ? boxes_.findText : boxes_.modifyText;
        std::string& other = find ? boxes_.modifyText : boxes_.findText;
        box = c.before;
        const std::string otherBefore = other;
        Click(c.command, c.choice);
        EXPECT_EQ(box, c.after);
        // Each append sets only its own box, also when nothing was chosen.
        EXPECT_EQ(other, otherBefore);
        EXPECT_EQ(last_.changed, find ? FindTextChanged : ModifyTextChanged);
    }
    EXPECT_TRUE(warnings_.empty());
}

TEST_F(StringEditorTest, AppendToALongStringsTextKeepsItsEndMarker)
{
    PutString(0x1000, std::string(MaxEditedLength, 'x'));
    Search("xxx");
    ASSERT_EQ(boxes_.modifyText, std::string(MaxEditedLength, 'x') + "\xC2\xAC");
    Click(EditorCommand::ModifyAppend, 5);
    EXPECT_EQ(boxes_.modifyText, std::string(MaxEditedLength, 'x') + "\xC2\xAC\xC3\xA9");
}

TEST_F(StringEditorTest, ReplaceOverwritesTheCurrentStringInPlace)
{
    PutString(0x100, "Bonjour");
    PutString(0x200, "Bonjour");
    Search("Bonjour");
    // Five characters and the end marker: the marker and the last unit become spaces.
    boxes_.modifyText = "Salut\xC2\xAC";
    const EditorBoxes before = boxes_;
    Click(EditorCommand::Replace);
    const uint16_t salut[] = {Code('S'), Code('a'), Code('l'), Code('u'), Code('t'), 0, 0, 0xFF00};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(UnitAt(0x100 + 2 * i), salut[i]) << "unit " << i;
    // Nothing else changes: no message, no box, the current string.
    EXPECT_TRUE(warnings_.empty());
    EXPECT_EQ(last_.changed, 0u);
    EXPECT_FALSE(last_.closes);
    EXPECT_EQ(boxes_.address, before.address);
    EXPECT_EQ(boxes_.length, before.length);
    EXPECT_EQ(boxes_.modifyText, "Salut\xC2\xAC");
    EXPECT_EQ(current_.offset, 0x100);
    EXPECT_EQ(current_.length, 7);
    EXPECT_EQ(SaveCalls, 0) << "the file changes only through SAVE FILE";

    // Twice: the same units; Find Next then goes on after the string.
    Click(EditorCommand::Replace);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(UnitAt(0x100 + 2 * i), salut[i]) << "unit " << i;
    Click(EditorCommand::FindNext);
    EXPECT_EQ(boxes_.address, "200");

    // Nine characters over seven: the last two are dropped.
    boxes_.modifyText = "Au revoir";
    Click(EditorCommand::Replace);
    const std::string written = "Au revo";
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(UnitAt(0x200 + 2 * i), Code(written[i])) << "unit " << i;
    EXPECT_EQ(UnitAt(0x200 + 14), 0xFF00);
}

// A message that moved keeps its old text byte for byte where it was; the
// copy the pointers now lead to is another string of the working image, so
// Search, Find Next and Replace String reach it there like any other.
TEST_F(StringEditorTest, FindNextAndReplaceReachAMovedMessagesCopy)
{
    PutString(0x94460, "Room: 20 gold");
    PutString(0x700000, "Zimmer: 20 gold");
    Search("20 gold");
    ExpectShown("94460", "13", "Room: 20 gold\xC2\xAC");
    Click(EditorCommand::FindNext);
    ExpectShown("700000", "15", "Zimmer: 20 gold\xC2\xAC");
    boxes_.modifyText = "Zimmer: 30 Gold\xC2\xAC";
    Click(EditorCommand::Replace);
    EXPECT_TRUE(warnings_.empty());

    Search("30 Gold");
    ExpectShown("700000", "15", "Zimmer: 30 Gold\xC2\xAC");
    Search("20 gold");
    ExpectShown("94460", "13", "Room: 20 gold\xC2\xAC");
    Click(EditorCommand::FindNext);
    ExpectNotFound(0);
}

// A letter the game's table has no code for is never written as another
// (a space, or the '?' a code page would make of it): Replace String
// refuses the text, names each such letter, and writes nothing.
TEST_F(StringEditorTest, ReplaceRefusesALetterTheGameHasNoCodeFor)
{
    PutString(0x100, "Mon frere dit que le dragon a vole la lanterne");
    Search("frere");
    const EditorBoxes found = boxes_;
    const std::vector<uint8_t> before(Working.bytes, Working.bytes + RomImageSize);
    struct {
        const char* name;
        const char* text;
        const char* refusal;
    } cases[] = {
        {"Polish: in Windows-1252 without a pair, and outside it",
         "M\xC3\xB3j brat m\xC3\xB3wi, \xC5\xBC" "e latarni\xC4\x99 ukrad\xC5\x82 smok!\xC2\xAC",
         "Nothing was written:\nCharacter 2: '\xC3\xB3' (U+00F3) has no code in the game's table.\n"
         "Character 11: '\xC3\xB3' (U+00F3) has no code in the game's table.\n"
         "Character 16: '\xC5\xBC' (U+017C) has no code in the game's table.\n"
         "Character 26: '\xC4\x99' (U+0119) has no code in the game's table.\n"
         "Character 33: '\xC5\x82' (U+0142) has no code in the game's table."},
        {"Russian", "\xD0\x94\xD1\x80\xD0\xB0\xD0\xBA\xD0\xBE\xD0\xBD",
         "Nothing was written:\nCharacter 1: '\xD0\x94' (U+0414) has no code in the game's table.\n"
         "Character 2: '\xD1\x80' (U+0440) has no code in the game's table.\n"
         "Character 3: '\xD0\xB0' (U+0430) has no code in the game's table.\n"
         "Character 4: '\xD0\xBA' (U+043A) has no code in the game's table.\n"
         "Character 5: '\xD0\xBE' (U+043E) has no code in the game's table.\n"
         "Character 6: '\xD0\xBD' (U+043D) has no code in the game's table."},
        {"the capital K", "Kestovar", "Nothing was written:\nCharacter 1: 'K' (U+004B) has no code in the game's table."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes_ = found;
        boxes_.modifyText = c.text;
        Click(EditorCommand::Replace);
        EXPECT_EQ(last_.warning, EditorWarning::TextRefused);
        EXPECT_EQ(last_.refusal, c.refusal);
        EXPECT_EQ(last_.changed, 0u);
        EXPECT_EQ(boxes_.modifyText, c.text) << "the box keeps what was typed";
        EXPECT_TRUE(std::equal(before.begin(), before.end(), Working.bytes)) << "the image is untouched";
    }

    // The game's own accented letters are written as their codes.
    boxes_.modifyText = "\xC3\xA0 la f\xC3\xAAte, \xC3\xA6on\xC2\xAC";
    Click(EditorCommand::Replace);
    EXPECT_EQ(last_.warning, EditorWarning::None);
    const uint16_t written[] = {81, 0, Code('l'), Code('a'), 0, Code('f'), 86, Code('t'), Code('e'), Code(','), 0, 92};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(UnitAt(0x100 + 2 * i), written[i]) << "unit " << i;
    Search("f\xC3\xAAte");
    EXPECT_EQ(boxes_.address, "100");
}

// Search keeps the game's rule: a character without a pair, inside
// Windows-1252 or outside it, is searched for as a space.
TEST_F(StringEditorTest, SearchTakesALetterWithoutACodeForASpace)
{
    PutString(0x100, "ukrad smok");
    PutString(0x200, "lanterne");
    for (const char* text : {"ukrad\xC5\x82smok", "ukrad\xC3\xB3smok", "ukradKsmok", "ukrad\xD0\x96smok"}) {
        SCOPED_TRACE(text);
        Search(text);
        ExpectShown("100", "10", "ukrad smok\xC2\xAC");
    }
    EXPECT_TRUE(warnings_.empty());
}

TEST_F(StringEditorTest, ReplaceWritesLongStringsUpToTheEditedLength)
{
    // 200 characters: past the find box's 79, within the edited length.
    PutString(0x1000, std::string(200, 'x'));
    Search("x");
    boxes_.modifyText = std::string(200, 'q');
    Click(EditorCommand::Replace);
    EXPECT_EQ(UnitAt(0x1000), Code('q'));
    EXPECT_EQ(UnitAt(0x1000 + 2 * 199), Code('q'));
    EXPECT_EQ(UnitAt(0x1000 + 2 * 200), 0xFF00);

    // Longer than the edited length: shown cut, and only that much written.
    const int32_t Offset = 0x4000;
    const int32_t Length = MaxEditedLength + 10;
    PutString(Offset, std::string(Length, 'y'));
    Search("yy");
    EXPECT_EQ(boxes_.length, std::to_string(Length));
    EXPECT_EQ(boxes_.modifyText, std::string(MaxEditedLength, 'y'));
    boxes_.modifyText = std::string(MaxEditedLength + 5, 'z');
    Click(EditorCommand::Replace);
    EXPECT_EQ(UnitAt(Offset), Code('z'));
    EXPECT_EQ(UnitAt(Offset + 2 * (MaxEditedLength - 1)), Code('z'));
    for (int32_t i = MaxEditedLength; i < Length; ++i)
        ASSERT_EQ(UnitAt(Offset + 2 * i), Code('y')) << "unit " << i;
}

TEST_F(StringEditorTest, OkLeavesTheDialogOpenAndChangesNothing)
{
    PutString(0x100, "Salut");
    Search("Salut");
    Click(EditorCommand::Ok);
    EXPECT_FALSE(last_.closes);
    EXPECT_EQ(last_.changed, 0u);
    ExpectShown("100", "5", "Salut\xC2\xAC");
    EXPECT_TRUE(warnings_.empty());
}

TEST_F(StringEditorTest, CancelEndsTheDialogAndChangesNothing)
{
    PutString(0x100, "Salut");
    Search("Salut");
    Click(EditorCommand::Cancel);
    EXPECT_TRUE(last_.closes);
    EXPECT_EQ(last_.changed, 0u);
    EXPECT_TRUE(warnings_.empty());
}

TEST_F(StringEditorTest, SaveFileFailureWarnsAndTheDialogStaysOpen)
{
    Click(EditorCommand::Save);
    ASSERT_TRUE(warnings_.empty());
    CheckedSaveResult = SaveResult::Failed;
    Click(EditorCommand::Save);
    EXPECT_EQ(CheckedSaveCalls, 2);
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_EQ(warnings_[0], EditorWarning::SaveFailed);
    EXPECT_FALSE(WarningAsksToOverwrite(warnings_[0]));
    EXPECT_FALSE(last_.closes);
    EXPECT_EQ(last_.changed, 0u);

    SaveSucceeds = false;
    Click(EditorCommand::SaveOverChanges);
    EXPECT_EQ(last_.warning, EditorWarning::SaveFailed);
}

// SAVE FILE over a file another program changed asks first; only the
// command of a Yes saves over it.
TEST_F(StringEditorTest, SaveFileAsksBeforeOverwritingAnotherProgramsChange)
{
    struct {
        SaveResult result;
        EditorWarning question;
    } cases[] = {
        {SaveResult::FileChanged, EditorWarning::WorkingFileChanged},
        {SaveResult::FileGone, EditorWarning::WorkingFileGone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.result));
        SaveCalls = 0;
        CheckedSaveResult = c.result;
        Click(EditorCommand::Save);
        EXPECT_EQ(last_.warning, c.question);
        EXPECT_TRUE(WarningAsksToOverwrite(last_.warning));
        EXPECT_EQ(SaveCalls, 0) << "nothing is written before the answer";
        EXPECT_FALSE(last_.closes);
        EXPECT_EQ(last_.changed, 0u);
        Click(EditorCommand::SaveOverChanges);
        EXPECT_EQ(last_.warning, EditorWarning::None);
        EXPECT_EQ(SaveCalls, 1);
    }
}

TEST_F(StringEditorTest, WarningsShowTheirTexts)
{
    EXPECT_STREQ(WarningText(EditorWarning::NotFound), "Search String was not found");
    EXPECT_STREQ(WarningText(EditorWarning::SaveFailed), "Unable to save output file");
    EXPECT_STREQ(WarningText(EditorWarning::WorkingFileChanged),
                 "Kestovar_Hack.gba was changed by another program since it was read. "
                 "Overwrite it with this window's copy?");
    EXPECT_STREQ(WarningText(EditorWarning::WorkingFileGone),
                 "Kestovar_Hack.gba was removed by another program since it was read. "
                 "Save this window's copy in its place?");
    EXPECT_STREQ(WarningCaption, "Error");
}

// The game's table with ã and õ for ° and à, "nte" for æ; the boxes hold UTF-8.
class TableEditorTest : public StringEditorTest {
protected:
    void SetUp() override
    {
        StringEditorTest::SetUp();
        std::string text = WriteTableFile();
        text.replace(text.find("5000=\xC2\xB0"), 7, "5000=\xC3\xA3");
        text.replace(text.find("5100=\xC3\xA0"), 7, "5100=\xC3\xB5");
        text.replace(text.find("5C00=\xC3\xA6"), 7, "5C00=nte");
        TableFile file = ReadTableFile(text);
        ASSERT_FALSE(file.HasErrors());
        portuguese_ = std::move(file.table);
        table_ = &portuguese_;
    }

    TextTable portuguese_;
};

// Search, Find Next and Replace String through the table: a letter the game
// lacks is found by its new code, shown as itself, and written in the
// fewest codes, the rest of the string the table's space.
TEST_F(TableEditorTest, SearchShowAndReplaceThroughTheTable)
{
    PutString(0x100, "N\xB0o, valeu");        // "Não, valeu" in the table's codes
    PutString(0x200, "Mais n\xB0o");         // a second string that holds it
    PutUnit(Working, 0x300, 80);        // and a third, ã alone
    PutUnit(Working, 0x302, 0xFF00);
    Search("N\xC3\xA3o");
    ExpectShown("100", "10", "N\xC3\xA3o, valeu\xC2\xAC");
    boxes_.findText = "\xC3\xA3o";
    Click(EditorCommand::FindNext);
    ExpectShown("200", "8", "Mais n\xC3\xA3o\xC2\xAC");

    Search("N\xC3\xA3o");
    boxes_.modifyText = "Frente \xC3\xB5\xC2\xAC";
    Click(EditorCommand::Replace);
    EXPECT_TRUE(warnings_.empty());
    const uint16_t written[] = {Code('F'), Code('r'), Code('e'), 92, 0, 81, 0, 0, 0, 0};
    for (int32_t i = 0; i < 10; ++i)
        EXPECT_EQ(UnitAt(0x100 + 2 * i), written[i]) << "unit " << i;
    EXPECT_EQ(UnitAt(0x100 + 20), 0xFF00);
    Search("Frente \xC3\xB5");
    ExpectShown("100", "10", "Frente \xC3\xB5    \xC2\xAC");
}

// What the game's table searches for as a space or cuts, the table refuses
// with a box naming it; nothing is searched or written and the boxes stay.
TEST_F(TableEditorTest, RefusedTextsChangeNothing)
{
    PutString(0x100, "Sim, por fa");
    Search("Sim");
    const EditorBoxes found = boxes_;
    std::vector<uint8_t> before(Working.bytes, Working.bytes + RomImageSize);
    struct {
        EditorCommand command;
        const char* text;
        const char* refusal;
    } cases[] = {
        {EditorCommand::Replace, "Sim, por favor", "\"Sim, por favor\" takes 14 codes, and the string holds 11."},
        {EditorCommand::Replace, "\xC3\x81gua", "Character 1: '\xC3\x81' (U+00C1) has no table entry in pt.tbl."},
        {EditorCommand::Search, "Kiwi", "Character 1: 'K' (U+004B) has no table entry in pt.tbl."},
        {EditorCommand::FindNext, "\xC3\xA6", "'\xC3\xA6' (U+00E6) has no table entry"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        boxes_ = found;
        (c.command == EditorCommand::Replace ? boxes_.modifyText : boxes_.findText) = c.text;
        const EditorBoxes typed = boxes_;
        Click(c.command);
        EXPECT_EQ(last_.warning, EditorWarning::TextRefused);
        EXPECT_NE(last_.refusal.find(c.refusal), std::string::npos) << last_.refusal;
        EXPECT_EQ(last_.changed, 0u);
        EXPECT_EQ(boxes_.modifyText, typed.modifyText);
        EXPECT_EQ(boxes_.address, "100");
        EXPECT_TRUE(boxes_.replaceEnabled);
        EXPECT_TRUE(std::equal(before.begin(), before.end(), Working.bytes)) << "the image is untouched";
    }
    Search("Sem");
    EXPECT_EQ(last_.warning, EditorWarning::NotFound) << "a text the table writes and no string holds";
}

// The lists offer the table's new letters as UTF-8, and the appends add them.
TEST_F(TableEditorTest, TheListsOfferTheTablesNewLetters)
{
    EXPECT_EQ(SpecialCharacterList(table_), (std::vector<std::string>{"\xC3\xA3", "\xC3\xB5"}));
    boxes_.findText = "N";
    Click(EditorCommand::FindAppend, 0);
    EXPECT_EQ(boxes_.findText, "N\xC3\xA3");
    boxes_.findText = std::string(100, 'w');
    Click(EditorCommand::FindAppend, 1);
    EXPECT_EQ(boxes_.findText, std::string(100, 'w') + "\xC3\xB5") << "Search, not the box, takes the first codes";
    Click(EditorCommand::ModifyAppend, 2);
    EXPECT_EQ(boxes_.modifyText, "") << "no item 2";

    // A table that adds no letter offers the game's 13, in UTF-8.
    const TextTable& game = TextTable::Game();
    table_ = &game;
    const std::vector<std::string> list = SpecialCharacterList(table_);
    ASSERT_EQ(list.size(), static_cast<size_t>(SpecialCharacterCount));
    EXPECT_EQ(list.front(), "\xC2\xB0");
    EXPECT_EQ(list.back(), "\xC3\xA6");
    // Without a table: the same 13 in UTF-8, the characters of SpecialItems' bytes.
    const std::vector<std::string> items = SpecialCharacterList(nullptr);
    ASSERT_EQ(items, list);
    for (int i = 0; i < SpecialCharacterCount; ++i)
        EXPECT_EQ(Utf8ToWindows1252(items[i], '?'), std::string(1, SpecialItems[i]));
}

}  // namespace
