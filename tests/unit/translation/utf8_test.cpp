/*
 * Checks the UTF-8 helpers: finding the first fault and its place, encoding and decoding single
 * characters, converting to and from UTF-16, and recognising a byte order mark, UTF-16 data and
 * control characters. Faulty input is handled in two ways: CheckUtf8 refuses it with a line, a
 * column and a reason, while the UTF-16 conversions carry on and put U+FFFD in its place.
 */
#include "translation/utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8Test, InvalidSequencesNameTheirLineAndColumn)
{
    struct {
        const char* text;
        int32_t line;
        // Lines and columns start at 1. In the third line of the CRLF case, two accented letters
        // and a 'z' take five bytes but three columns, so the fault is at column 4.
        int32_t column;
        const char* reason;
    } cases[] = {
        {"ab\xC0\xAF", 1, 3, "overlong"},          // '/' in two bytes
        {"\xE0\x80\xAF", 1, 1, "overlong"},         // '/' in three bytes
        {"\xF0\x82\x82\xAC", 1, 1, "overlong"},     // the euro sign in four bytes
        {"x\n\xED\xA0\x80", 2, 1, "surrogate"},     // U+D800
        {"\xED\xBF\xBF", 1, 1, "surrogate"},        // U+DFFF
        {"\xF4\x90\x80\x80", 1, 1, "above U+10FFFF"},
        {"\xF5\x80\x80\x80", 1, 1, "never occurs"},
        {"\xFF", 1, 1, "never occurs"},
        {"\x80", 1, 1, "continuation byte"},
        {"\xC3", 1, 1, "end of the text"},          // cut at the end
        {"\xE2\x82", 1, 1, "end of the text"},
        {"\xC3(x", 1, 1, "cut short"},              // cut by an ASCII byte
        {"\xE2\x82(", 1, 1, "cut short"},
        {"a\r\nb\n\xC3\xA9\xC3\xA9z\xE9", 3, 4, "cut short"}, // columns count characters
        {"\xEF\xBB\xBF\xFF", 1, 1, "never occurs"}, // a BOM is no column
        {"a\xEF\xBB\xBF", 1, 2, ""},                // but only at the start: then it is U+FEFF
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Utf8Error error;
        const bool valid = CheckUtf8(c.text, &error);
        // An empty reason marks a text that is valid. The line and column of such a case are not
        // compared.
        if (*c.reason == '\0') {
            EXPECT_TRUE(valid);
            continue;
        }
        ASSERT_FALSE(valid);
        EXPECT_EQ(error.line, c.line);
        EXPECT_EQ(error.column, c.column);
        EXPECT_NE(error.message.find(c.reason), std::string::npos) << error.message;
    }
}

TEST(Utf8Test, EveryCharacterEncodesAndDecodesToItself)
{
    for (char32_t codePoint = 0; codePoint <= 0x10FFFF; ++codePoint) {
        // U+D800 to U+DFFF are surrogates, which UTF-8 may not encode, so the loop jumps from
        // U+D7FF to U+E000.
        if (codePoint == 0xD800)
            codePoint = 0xE000;
        std::string bytes;
        AppendUtf8(codePoint, bytes);
        char32_t decoded = 0;
        // DecodeUtf8At returns the number of bytes it used, which must be the whole encoding.
        // Checking the value alone would miss a wrong length, and a caller stepping through a text
        // would then lose its place.
        ASSERT_EQ(DecodeUtf8At(bytes, 0, &decoded), static_cast<int>(bytes.size())) << std::hex << codePoint;
        ASSERT_EQ(decoded, codePoint);
        // The last code points for one, two and three bytes are U+007F, U+07FF and U+FFFF.
        const size_t expectedLength = codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
        ASSERT_EQ(bytes.size(), expectedLength);
    }
}

// The wide texts of the Windows calls: every character there and back, the
// pairs of the characters past U+FFFF as Unicode defines them, and a fault
// one U+FFFD in its place.
TEST(Utf8Test, Utf16CarriesEveryCharacterAndMarksFaults)
{
    for (char32_t codePoint = 0; codePoint <= 0x10FFFF; ++codePoint) {
        if (codePoint == 0xD800)
            codePoint = 0xE000;
        std::string bytes;
        AppendUtf8(codePoint, bytes);
        const std::u16string wide = Utf8ToUtf16(bytes);
        ASSERT_EQ(wide.size(), codePoint < 0x10000 ? 1u : 2u) << std::hex << codePoint;
        ASSERT_EQ(Utf16ToUtf8(wide), bytes) << std::hex << codePoint;
    }
    struct {
        const char* utf8;
        std::u16string utf16;
    } cases[] = {
        {"Tradu\xC3\xA7\xC3\xA3o", u"Tradu\u00E7\u00E3o"},
        {"\xF0\x9F\x98\x80", {char16_t(0xD83D), char16_t(0xDE00)}}, // U+1F600
        {"\xF4\x8F\xBF\xBF", {char16_t(0xDBFF), char16_t(0xDFFF)}}, // U+10FFFF
        {"a\xFF" "b", u"a\uFFFDb"},
        {"\xC3", u"\uFFFD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16);
    }
    // The 'x' must survive: only the lone surrogate is replaced, and the unit after it is not
    // swallowed as its other half.
    EXPECT_EQ(Utf16ToUtf8(std::u16string{char16_t(0xD800), u'x'}), "\xEF\xBF\xBDx") << "a lone high surrogate";
    EXPECT_EQ(Utf16ToUtf8(std::u16string{char16_t(0xDC00)}), "\xEF\xBF\xBD") << "a lone low surrogate";
    EXPECT_EQ(Utf16ToUtf8(std::u16string{char16_t(0xD83D)}), "\xEF\xBF\xBD") << "a pair cut at the end";
}

TEST(Utf8Test, SkipsOnlyALeadingBom)
{
    EXPECT_EQ(SkipUtf8Bom("\xEF\xBB\xBFtext"), "text");
    EXPECT_EQ(SkipUtf8Bom("text"), "text");
    // Two of the mark's three bytes are not a mark, so they stay in the text.
    EXPECT_EQ(SkipUtf8Bom("\xEF\xBB"), "\xEF\xBB");
    EXPECT_EQ(SkipUtf8Bom(""), "");
}

TEST(Utf8Test, Utf16IsKnownByItsMarkOrItsNulBytes)
{
    const struct {
        std::string text;
        bool utf16;
        bool bigEndian;
        const char* why;
    } cases[] = {
        {std::string("\xFF\xFE", 2), true, false, "little-endian mark alone"},
        {std::string("\xFE\xFF", 2), true, true, "big-endian mark alone"},
        {std::string("m\0s\0g\0", 6), true, false, "ASCII, each before a NUL"},
        {std::string("\0m\0s\0g", 6), true, true, "ASCII, each after a NUL"},
        {"msgid", false, false, "UTF-8"},
        {"\xEF\xBB\xBFmsgid", false, false, "UTF-8 with its mark"},
        {std::string("m\0", 2), false, false, "one character is too little to tell"},
        {std::string("ms\0g", 4), false, false, "a NUL, but not beside every character"},
        {std::string("\0\0\0\0", 4), false, false, "NULs only"},
        {"", false, false, "empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Starts as the opposite of the expected order, so a function that left it unset would
        // fail the check below.
        bool bigEndian = !c.bigEndian;
        EXPECT_EQ(LooksLikeUtf16(c.text, &bigEndian), c.utf16);
        if (c.utf16) {
            EXPECT_EQ(bigEndian, c.bigEndian);
        }
        // Utf16Problem has to agree with LooksLikeUtf16: it returns a message exactly for the
        // texts taken as UTF-16.
        EXPECT_EQ(Utf16Problem(c.text).empty(), !c.utf16);
    }
}

TEST(Utf8Test, ControlCharactersAreC0DelAndC1)
{
    // Checks each code point below 0x200, where the controls lie, and samples the rest. The step
    // of 0x101 moves the low byte as well, so a test that looked only at the low byte would be
    // caught.
    for (char32_t c = 0; c < 0x110000; c += c < 0x200 ? 1 : 0x101) {
        const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
        ASSERT_EQ(IsControlCharacter(c), control) << static_cast<uint32_t>(c);
    }
    EXPECT_EQ(DescribeControlCharacter(0x1B), "U+001B (ESC)");
    EXPECT_EQ(DescribeControlCharacter(0x00), "U+0000 (NUL)");
    EXPECT_EQ(DescribeControlCharacter(0x0D), "U+000D (CR)");
    EXPECT_EQ(DescribeControlCharacter(0x7F), "U+007F (DEL)");
    EXPECT_EQ(DescribeControlCharacter(0x9B), "U+009B (a C1 control)");
}

} // namespace
