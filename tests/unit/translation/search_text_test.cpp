#include "translation/search_text.h"

#include "rom/char_table.h"

#include <gtest/gtest.h>

namespace {

uint16_t Code(char c)
{
    return TextToRomCode(static_cast<uint8_t>(c));
}

TEST(SearchTextTest, EachPositionMatchesItsCodesTokensAndOtherCases)
{
    const uint16_t eAcute = 85; // é; the table has no É
    struct {
        const char* text;
        bool ignoreCase;
        std::vector<UnitChoice> choices;
        size_t problems;
        const char* why;
    } cases[] = {
        {"aB", false, {{Code('a')}, {Code('B')}}, 0, "one code each"},
        {"aB", true, {{Code('a'), Code('A')}, {Code('B'), Code('b')}}, 0, "both cases"},
        {"K", false, {{0}}, 1, "no capital K: the space, with a problem"},
        {"K", true, {{Code('k')}}, 0, "its small letter stands in"},
        {"\xC3\x89", true, {{eAcute}}, 0, "É matches é"},
        {"\xC3\xA9", true, {{eAcute}}, 0, "é has no other case in the table"},
        {"e\xCC\x81", false, {{eAcute}}, 0, "decomposed, it is é"},
        {"1<ff00><0019>", true, {{Code('1')}, {0xFF00}, {25}}, 0, "tokens in either case of hex digits"},
        {"<FF0", false, {{0}, {Code('F')}, {Code('F')}, {Code('0')}}, 1, "no token: '<' has no entry"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<TextProblem> problems;
        bool truncated = true;
        EXPECT_EQ(SearchUnits(c.text, c.ignoreCase, 79, &problems, &truncated), c.choices);
        EXPECT_EQ(problems.size(), c.problems);
        EXPECT_FALSE(truncated);
    }
}

TEST(SearchTextTest, CharactersPastTheLimitAreLeftOut)
{
    std::vector<TextProblem> problems;
    bool truncated = false;
    EXPECT_EQ(SearchUnits("ab<0100>c", false, 3, &problems, &truncated).size(), 3u);
    EXPECT_TRUE(truncated);
}

} // namespace
