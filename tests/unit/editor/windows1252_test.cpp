/*
 * Checks the conversions between Windows-1252 bytes and UTF-16 in both directions. Text that
 * starts as bytes must come back unchanged, while UTF-16 text loses the characters the code page
 * lacks.
 */
#include "editor/windows1252.h"

#include "rom/char_table.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Windows1252, EveryByteRoundTripsThroughUtf16)
{
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    std::u16string wide = Windows1252ToUtf16(bytes);
    ASSERT_EQ(wide.size(), 256u);
    // Between 0x80 and 0x9F the code page departs from Latin-1, as with 0x80 giving U+20AC. The
    // unassigned bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D must keep their own value, or the round
    // trip would lose them.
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
    EXPECT_EQ(Utf16ToWindows1252(wide), bytes);
}

TEST(Windows1252, ScriptCharactersAndTheEndMarkerSurvive)
{
    // A system whose ANSI code page is not 1252 shows and returns the
    // script's accented letters, and the end marker, as the same bytes.
    std::string all;
    for (int code = 1; code < CharTableSize; ++code)
        all += static_cast<char>(RomCodeToText(static_cast<uint8_t>(code)));
    all += '\xAC';
    EXPECT_EQ(Utf16ToWindows1252(Windows1252ToUtf16(all)), all);
    EXPECT_EQ(Windows1252ToUtf16("L'\xE9t\xE9 \xE0 Paris\xAC"), u"L'\u00e9t\u00e9 \u00e0 Paris\u00ac");
    // The literal is split after \xE7 because the following "a" is a hex digit and would be read
    // into the escape.
    EXPECT_EQ(Utf16ToWindows1252(u"\u00e7a \u00eatre"), "\xE7" "a \xEAtre");
}

TEST(Windows1252, CharactersOutside1252BecomeAQuestionMark)
{
    // Each unmapped character gives exactly one question mark, and U+0100 is not reduced to a
    // plain A.
    EXPECT_EQ(Utf16ToWindows1252(u"a\u4e00\u20ac\u0100"), "a?\x80?");
    EXPECT_EQ(Utf16ToWindows1252(u""), "");
}

}  // namespace
