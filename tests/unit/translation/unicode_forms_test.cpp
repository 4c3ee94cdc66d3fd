/*
 * Checks three helpers for Unicode text: composing to NFC, telling combining marks from other
 * characters, and finding the other case of a letter. ToNfc works on UTF-8 strings, the other two
 * on single code points.
 */
#include "translation/unicode_forms.h"

#include <gtest/gtest.h>

namespace {

TEST(UnicodeFormsTest, NfcComposesWhatComposesAndKeepsTheRest)
{
    struct {
        const char* text;
        const char* composed;
        const char* why;
    } cases[] = {
        {"", "", "nothing"},
        {"Tobin:", "Tobin:", "ASCII as it is"},
        {"e\xCC\x81t\xC3\xA9", "\xC3\xA9t\xC3\xA9", "e + acute is the one character"},
        {"o\xCC\x88\xCC\x81", "\xC3\xB6\xCC\x81", "the first mark composes, the second stays"},
        {"q\xCC\x81", "q\xCC\x81", "no composed form"},
        {"\xEF\xAC\x81", "\xEF\xAC\x81", "NFC, not NFKC: the fi ligature stays"},
        {"a\xFF" "b", "a\xFF" "b", "not UTF-8: as given, for the reader to name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The comparison is on bytes, so it tells the composed spelling from the decomposed one
        // although both look alike: 'e' with U+0301 is three bytes, the composed letter two.
        EXPECT_EQ(ToNfc(c.text), c.composed);
    }
}

TEST(UnicodeFormsTest, CombiningMarksAndOtherCases)
{
    EXPECT_TRUE(IsCombiningMark(0x0301));
    EXPECT_TRUE(IsCombiningMark(0x0327));
    EXPECT_FALSE(IsCombiningMark(0x00B4)); // the spacing acute accent is no mark
    EXPECT_FALSE(IsCombiningMark(U'e'));
    struct {
        char32_t codePoint;
        // The list is empty for characters without case, such as digits. U+0178 shows that the
        // partner may lie in another block, at U+00FF.
        std::vector<char32_t> others;
    } cases[] = {
        {U'a', {U'A'}}, {U'K', {U'k'}}, {0x00C9, {0x00E9}}, {0x00E9, {0x00C9}}, {0x0178, {0x00FF}},
        {U'1', {}},     {U' ', {}},     {0x00B0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.codePoint));
        EXPECT_EQ(OtherCases(c.codePoint), c.others);
    }
}

} // namespace
