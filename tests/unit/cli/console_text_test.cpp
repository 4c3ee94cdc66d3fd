/*
 * Checks how control characters are escaped for a console and where a long write may be cut.
 * InertText is first compared with exact outputs for chosen strings, then run over short byte
 * sequences for which only the rule is checked: no control character is left. WholeCharacterUnits
 * works on UTF-16 and gets its limit in code units.
 */
#include "cli/console_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ConsoleTextTest, EveryControlCharacterIsWrittenAsAnEscape)
{
    const struct {
        // A std::string keeps all three bytes of the NUL case, where a const char* would end
        // early. Literals such as "\x9B" "31m" are split because a hex escape takes in every hex
        // digit after it, here the 3 and the 1.
        std::string text;
        const char* inert;
        const char* why;
    } cases[] = {
        {"\x1b[2J\x1b]0;owned\x07", "\\x1b[2J\\x1b]0;owned\\x07", "a clear screen and a window title"},
        {"Title\r\nsource:   0 bytes", "Title\\r\\nsource:   0 bytes", "a CR-LF that would forge a record"},
        {std::string("a\0b", 3), "a\\x00b", "a NUL that would cut the text"},
        {"tab\there\x7f", "tab\\there\\x7f", "TAB and DEL"},
        {"\xC2\x9B" "31m\xC2\x85", "\\u009b31m\\u0085", "C1 controls in UTF-8 (CSI, NEL)"},
        {"\x9B" "31m\xE9t\xE9", "\\x9b31m\\xe9t\\xe9", "bytes that are not UTF-8"},
        {"\xC3\xA9t\xC3\xA9 \xC2\xA0\xE2\x82\xAC \xF0\x9F\x98\x80", "\xC3\xA9t\xC3\xA9 \xC2\xA0\xE2\x82\xAC \xF0\x9F\x98\x80",
         "letters, a no-break space, the euro sign and an emoji stay"},
        {"C:\\Users\\ana\\Kestovar.gba", "C:\\Users\\ana\\Kestovar.gba", "backslashes in a path stay"},
        {"", "", "empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const std::string inert = InertText(c.text);
        EXPECT_EQ(inert, c.inert);
        for (unsigned char byte : inert)
            EXPECT_TRUE(byte >= 0x20 && byte != 0x7F) << static_cast<int>(byte);
    }
}

TEST(ConsoleTextTest, NoByteLeavesAControlCharacter)
{
    // Every single byte and every two-byte sequence, alone and around text.
    for (int first = 0; first < 256; ++first) {
        // -1 stands for no second byte, so each first byte is tried alone and then with 256
        // followers.
        for (int second = -1; second < 256; ++second) {
            std::string text(1, static_cast<char>(first));
            if (second >= 0)
                text += static_cast<char>(second);
            // The neighbours must survive: after a lead byte such as C3, the y may not be
            // swallowed as part of a broken sequence.
            const std::string inert = InertText("x" + text + "y");
            ASSERT_EQ(inert.front(), 'x');
            ASSERT_EQ(inert.back(), 'y');
            // The mask 0xE0 below keeps the top three bits: 9B gives 80 and fails, while A0, the
            // no-break space, gives A0 and passes.
            for (size_t i = 0; i < inert.size(); ++i) {
                const unsigned char byte = static_cast<unsigned char>(inert[i]);
                ASSERT_TRUE(byte >= 0x20 && byte != 0x7F) << first << " " << second;
                // A C1 character in UTF-8 is C2 80 to C2 9F.
                ASSERT_FALSE(byte == 0xC2 && i + 1 < inert.size() &&
                             (static_cast<unsigned char>(inert[i + 1]) & 0xE0) == 0x80)
                    << first << " " << second;
            }
        }
    }
}

} // namespace

namespace {

// A console write of a long text ends between two characters, never between
// the two halves of one outside the Basic Multilingual Plane.
TEST(ConsoleTextTest, AWriteTakesWholeCharacters)
{
    const std::u16string smile = u"\U0001F600"; // a surrogate pair
    const struct {
        std::u16string text;
        // Both numbers count UTF-16 units. "ab", the pair and "c" make five units: a limit of 3
        // falls between the halves, so 2 are taken, while 4 takes the pair whole.
        size_t most;
        size_t taken;
        const char* why;
    } cases[] = {
        {u"abc", 8, 3, "all of a short text"},
        {u"\u0142\u00f3d\u017a", 4, 4, "a text of exactly the most"},
        {u"ab" + smile + u"c", 3, 2, "not the high half alone"},
        {u"ab" + smile + u"c", 4, 4, "the whole pair"},
        {smile + smile, 3, 2, "a pair, then the next pair whole"},
        {u"\u0416\u0416\u0416", 2, 2, "letters of the plane need no care"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(WholeCharacterUnits(c.text, c.most), c.taken);
    }
}

}  // namespace
