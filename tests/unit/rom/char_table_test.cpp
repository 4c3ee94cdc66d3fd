/*
 * Checks the two lookups between text bytes and ROM codes against hand-picked pairs and against
 * each other. The fixed examples pin places where the numbering jumps, and the last test then
 * walks all codes and all 256 byte values. Code 0 has two roles, the space and the answer for a
 * byte without a pair, so an unpaired byte comes back as a space.
 */
#include "rom/char_table.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class CharTableTest : public ::testing::Test {};

TEST_F(CharTableTest, TextToRomCodeFollowsTheIrregularTable)
{
    struct {
        uint8_t text;
        uint8_t code;
        const char* why;
    } cases[] = {
        {0x4B, 0, "capital K has no pair"},
        {0x6B, 63, "small k has one"},
        {0x20, 0, "space is code 0, not 0x20"},
        {0x30, 11, "digits start at 11"},
        {0x39, 20, "digit 9"},
        {0x3A, 21, "colon, used after page offsets"},
        {0x41, 25, "A"},
        {0x4A, 34, "J, last capital before the gap"},
        {0x4C, 35, "L follows J directly"},
        {0x5A, 49, "Z is 49, not 50"},
        {0x61, 53, "a"},
        {0x7A, 78, "z"},
        {0x7B, 79, "left curly bracket"},
        {0x7D, 0, "right curly bracket has no pair"},
        {0xB0, 80, "degree sign"},
        {0xE0, 81, "a grave"},
        {0xE7, 83, "c cedilla"},
        {0xFB, 91, "u circumflex"},
        {0xE6, 92, "ae ligature is last although its byte is not"},
        {0xFF, 0, "y diaeresis has no pair"},
        {0xAC, 0, "the end marker has no pair"},
        {0x00, 0, "control bytes have no pair"},
        {0x23, 0, "number sign has no pair"},
        {0x5C, 0, "backslash has no pair"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(TextToRomCode(c.text), c.code);
    }
}

TEST_F(CharTableTest, RomCodeToTextExamples)
{
    EXPECT_EQ(RomCodeToText(0), 0x20);
    EXPECT_EQ(RomCodeToText(24), 0x3F);
    EXPECT_EQ(RomCodeToText(79), 0x7B);
    EXPECT_EQ(RomCodeToText(92), 0xE6);
}

TEST_F(CharTableTest, EveryCodeRoundTripsAndOnlyTableCharactersDo)
{
    std::set<int> tableCharacters;
    for (int code = 0; code < CharTableSize; ++code) {
        SCOPED_TRACE(code);
        uint8_t text = RomCodeToText(static_cast<uint8_t>(code));
        EXPECT_EQ(TextToRomCode(text), code);
        // The insert reports false when a lower code has already given this byte.
        EXPECT_TRUE(tableCharacters.insert(text).second) << "character paired twice";
    }
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
    for (int text = 0; text < 256; ++text) {
        SCOPED_TRACE(text);
        uint8_t back = RomCodeToText(TextToRomCode(static_cast<uint8_t>(text)));
        // Capital K is in no pair: 0x4B gives code 0 and code 0 gives 0x20, so a space is expected
        // back.
        EXPECT_EQ(back, tableCharacters.count(text) ? text : 0x20);
    }
}

}  // namespace
