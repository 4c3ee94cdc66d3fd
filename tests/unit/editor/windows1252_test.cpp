#include "editor/windows1252.h"

#include "rom/char_table.h"
#include "translation/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Windows1252, EveryByteRoundTripsThroughUtf8)
{
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    const std::string text = Windows1252ToUtf8(bytes);
    ASSERT_EQ(CharacterCount(text), 256u);
    const std::u16string wide = Utf8ToUtf16(text);
    struct {
        int byte;
        char16_t character;
    } spots[] = {{0x00, 0x00}, {0x41, 0x41}, {0x7F, 0x7F}, {0x80, 0x20AC}, {0x81, 0x81},
                 {0x8A, 0x160}, {0x8D, 0x8D}, {0x8F, 0x8F}, {0x90, 0x90}, {0x99, 0x2122},
                 {0x9D, 0x9D}, {0x9F, 0x178}, {0xA0, 0xA0}, {0xAC, 0xAC}, {0xE9, 0xE9}, {0xFF, 0xFF}};
    for (const auto& spot : spots) {
        SCOPED_TRACE(spot.byte);
        EXPECT_EQ(wide[spot.byte], spot.character);
    }
    EXPECT_EQ(Utf8ToWindows1252(text, '#'), bytes);
}

TEST(Windows1252, ScriptCharactersAndTheEndMarkerSurvive)
{
    // Whatever the system's code page, the script's accented letters and the
    // end marker reach the boxes as themselves and come back as the same bytes.
    std::string all;
    for (int code = 1; code < CharTableSize; ++code)
        all += static_cast<char>(RomCodeToText(static_cast<uint8_t>(code)));
    all += '\xAC';
    EXPECT_EQ(Utf8ToWindows1252(Windows1252ToUtf8(all), '#'), all);
    EXPECT_EQ(Windows1252ToUtf8("L'\xE9t\xE9 \xE0 Paris\xAC"), "L'\xC3\xA9t\xC3\xA9 \xC3\xA0 Paris\xC2\xAC");
    EXPECT_EQ(Utf8ToWindows1252("\xC3\xA7" "a \xC3\xAAtre", '#'), "\xE7" "a \xEAtre");
}

TEST(Windows1252, CharactersOutside1252BecomeTheGivenByteOneEach)
{
    // A Polish l with stroke, a CJK letter, the euro sign (0x80), A with
    // macron, an emoji (four bytes of UTF-8), and a byte that is no UTF-8.
    EXPECT_EQ(Utf8ToWindows1252("a\xC5\x82\xE4\xB8\x80\xE2\x82\xAC\xC4\x80\xF0\x9F\x98\x80\xFFz", '#'), "a##\x80###z");
    EXPECT_EQ(Utf8ToWindows1252("", '#'), "");
}

TEST(Windows1252, FirstCharactersCountsLettersNotBytes)
{
    EXPECT_EQ(FirstCharacters("\xC5\x82\xC3\xB3\x64\xC5\xBA", 3), "\xC5\x82\xC3\xB3\x64");
    EXPECT_EQ(FirstCharacters("ab", 5), "ab");
    EXPECT_EQ(FirstCharacters("ab", 0), "");
}

}  // namespace
