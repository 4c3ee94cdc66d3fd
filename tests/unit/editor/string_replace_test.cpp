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

}  // namespace
