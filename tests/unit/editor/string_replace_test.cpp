#include "editor/string_replace.h"

#include "editor/modify_text.h"
#include "rom/char_table.h"
#include "tests/unit/support/test_support.h"

#include <string>
#include <vector>

namespace {

using testing_support::ImagePairTest;
using testing_support::PutScriptString;
using testing_support::PutUnit;
using testing_support::UnitAt;

class StringReplaceTest : public ImagePairTest {
protected:
    // The 16-bit units from `offset` on, `count` of them.
    std::vector<uint16_t> Units(int32_t offset, int32_t count)
    {
        std::vector<uint16_t> units;
        for (int32_t i = 0; i < count; ++i)
            units.push_back(UnitAt(working_, offset + 2 * i));
        return units;
    }
    static uint16_t Code(char c) { return TextToRomCode(static_cast<uint8_t>(c)); }
};

TEST_F(StringReplaceTest, WritesExactlyTheStringsLengthOfCodes)
{
    const int32_t Offset = 0x400;
    struct {
        const char* name;
        const char* text;
        std::vector<uint16_t> expected;  // the 7 units of the string
    } cases[] = {
        // EndMarker has no code and the unit past the text gets code 0: two spaces.
        {"5 characters and the end marker", "H\xE9llo\xAC", {Code('H'), 85, Code('l'), Code('l'), Code('o'), 0, 0}},
        {"9 characters: the last 2 dropped", "abcdefghi", {Code('a'), Code('b'), Code('c'), Code('d'), Code('e'),
                                                           Code('f'), Code('g')}},
        {"empty text: all spaces", "", {0, 0, 0, 0, 0, 0, 0}},
        {"characters without a pair become spaces", "K#a", {0, 0, Code('a'), 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PutUnit(working_, Offset - 2, 0xFF00);
        PutScriptString(working_, Offset, "Bonjour", 0xFF12);
        ReplaceStringText(working_, {Offset, 7}, c.text);
        EXPECT_EQ(Units(Offset, 7), c.expected);
        // The control units around the string stay, so its extent stays.
        EXPECT_EQ(Units(Offset - 2, 1)[0], 0xFF00);
        EXPECT_EQ(Units(Offset + 14, 1)[0], 0xFF12);
    }
}

TEST_F(StringReplaceTest, ReplacingTwiceWritesTheSameUnits)
{
    PutScriptString(working_, 0x80, "Bonjour");
    ReplaceStringText(working_, {0x80, 7}, "Salut");
    std::vector<uint16_t> once = Units(0x80, 8);
    ReplaceStringText(working_, {0x80, 7}, "Salut");
    EXPECT_EQ(Units(0x80, 8), once);
}

TEST_F(StringReplaceTest, LeavesUnitsFromTheEditedLengthOnAsTheyAre)
{
    const int32_t Offset = 0x2000;
    const int32_t Length = MaxEditedLength + 20;
    PutScriptString(working_, Offset, std::string(Length, 'x'));
    // Also a text longer than the edited length: its extra characters are dropped.
    ReplaceStringText(working_, {Offset, Length}, std::string(MaxEditedLength + 3, 'y').c_str());
    std::vector<uint16_t> units = Units(Offset, Length + 1);
    EXPECT_EQ(units[0], Code('y'));
    EXPECT_EQ(units[MaxEditedLength - 1], Code('y'));
    for (int32_t i = MaxEditedLength; i < Length; ++i)
        ASSERT_EQ(units[i], Code('x')) << "unit " << i;
    EXPECT_EQ(units[Length], 0xFF00);

    // A short text over the long string: code 0 up to the edited length, the rest kept.
    ReplaceStringText(working_, {Offset, Length}, "ab");
    units = Units(Offset, Length);
    EXPECT_EQ(units[1], Code('b'));
    EXPECT_EQ(units[2], 0);
    EXPECT_EQ(units[MaxEditedLength - 1], 0);
    EXPECT_EQ(units[MaxEditedLength], Code('x'));
}

TEST(CharactersWithoutCode, NamesEachCharacterTheGameHasNoCodeForByItsPlace)
{
    struct {
        const char* name;
        const char* text;
        const char* found;
    } cases[] = {
        {"the game's letters, its accents and the end marker", "L'\xC3\xA9t\xC3\xA9 \xC3\xA0 k\xC3\xA6{?\xC2\xAC", ""},
        {"empty", "", ""},
        {"the capital K, ASCII without a pair", "OK", "Character 2: 'K' (U+004B) has no code in the game's table."},
        {"a Windows-1252 letter without a pair, and one outside Windows-1252",
         "M\xC3\xB3j ukrad\xC5\x82",
         "Character 2: '\xC3\xB3' (U+00F3) has no code in the game's table.\n"
         "Character 10: '\xC5\x82' (U+0142) has no code in the game's table."},
        {"a Cyrillic letter and an emoji, each one place", "\xD0\x96\xF0\x9F\x98\x80!",
         "Character 1: '\xD0\x96' (U+0416) has no code in the game's table.\n"
         "Character 2: '\xF0\x9F\x98\x80' (U+1F600) has no code in the game's table."},
        {"a control character by its code", "a\tb", "Character 2: U+0009 has no code in the game's table."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CharactersWithoutCode(c.text), c.found);
    }
}

}  // namespace
