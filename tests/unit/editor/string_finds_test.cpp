#include "editor/string_finds.h"

#include "tests/unit/support/test_support.h"

#include <gtest/gtest.h>

#include "rom/char_table.h"

#include <cstring>
#include <string>
#include <utility>

using testing_support::ImagePairTest;
using testing_support::PutScriptString;
using testing_support::PutUnit;
using testing_support::SearchThenFindNext;

namespace {

class StringFindsTest : public ImagePairTest {};

TEST_F(StringFindsTest, ChoicesOfUnitsShowTheStringsAroundTheMatch)
{
    std::memset(working_.bytes, 0xFF, RomImageSize);
    const uint16_t t = TextToRomCode('t'), capitalT = TextToRomCode('T');
    const int32_t first = 0x1000;
    const int32_t second = PutScriptString(working_, first, "The end", 0x0100);
    PutScriptString(working_, second, "then", 0xFF00);
    const int32_t third = 0x2000;
    PutScriptString(working_, third, "at the");
    // The image's last two units, past the last whole block of the scan.
    const int32_t end = RomImageSize - 4;
    PutUnit(working_, end - 2, 0xFFFF);
    PutUnit(working_, end, TextToRomCode('A'));
    PutUnit(working_, end + 2, TextToRomCode('b'));
    struct Case {
        const char* name;
        std::vector<std::vector<uint16_t>> choices;
        std::vector<std::pair<int32_t, int32_t>> found; // offset, length
    } cases[] = {
        {"either case", {{t, capitalT}, {TextToRomCode('h')}}, {{first, 7}, {second, 4}, {third, 6}}},
        // A control unit in the search: the strings on both sides of it, as one.
        {"across a control unit", {{TextToRomCode('d')}, {0x0100}, {t}}, {{first, 12}}},
        {"a control unit first", {{0x0100}}, {{first, 12}}},
        {"a high byte that is not zero", {{0x0200}}, {}},
        {"at the image end", {{TextToRomCode('a'), TextToRomCode('A')}, {TextToRomCode('b')}}, {{end, 2}}},
        {"a position with no unit", {{t}, {}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<int32_t, int32_t>> found;
        for (const ScriptStringExtent& string : FindEveryStringOf(working_, c.choices))
            found.emplace_back(string.offset, string.length);
        EXPECT_EQ(found, c.found);
    }
    // One choice per position of character units: what the dialog shows.
    std::vector<std::vector<uint16_t>> the;
    for (char c : std::string("the"))
        the.push_back({TextToRomCode(static_cast<uint8_t>(c))});
    const std::vector<ScriptStringExtent> dialog = SearchThenFindNext(working_, BuildSearchPattern("the"));
    const std::vector<ScriptStringExtent> choices = FindEveryStringOf(working_, the);
    ASSERT_EQ(dialog.size(), choices.size());
    for (size_t i = 0; i < dialog.size(); ++i)
        EXPECT_EQ(dialog[i].offset, choices[i].offset);
}

TEST_F(StringFindsTest, TheDialogAndTheConsoleShowTheSameStrings)
{
    // The console's find gives each character of the text as its one unit;
    // what it shows must be what Search and Find Next show, wherever the
    // matches lie against the scan's blocks and the image end.
    std::memset(working_.bytes, 0xFF, RomImageSize);
    PutScriptString(working_, 0x1000 - 4, "the theme");        // across a block start
    PutScriptString(working_, 0x2000, "other then");          // two matches, one string
    PutScriptString(working_, 0x3000 + 1, "the");              // at an odd offset: no match
    PutScriptString(working_, 0x4000, "th", 0x0165);           // 'e' with a high byte
    PutScriptString(working_, RomImageSize - 12, "theme", 0);  // a space last: to the image end
    const char* texts[] = {"the", "t", "then", "theme", "e", "other then", "xyz", " "};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        UnitChoices choices;
        for (const char* c = text; *c != '\0'; ++c)
            choices.push_back({TextToRomCode(static_cast<uint8_t>(*c))});
        std::vector<std::pair<int32_t, int32_t>> dialog, console; // offset, length
        for (const ScriptStringExtent& string : SearchThenFindNext(working_, BuildSearchPattern(text)))
            dialog.emplace_back(string.offset, string.length);
        for (const ScriptStringExtent& string : FindEveryStringOf(working_, choices))
            console.emplace_back(string.offset, string.length);
        EXPECT_EQ(console, dialog);
    }
}

}  // namespace
