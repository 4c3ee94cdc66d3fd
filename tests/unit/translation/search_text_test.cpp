/*
 * Checks two ways to look for a text among units. SearchUnits turns the text into one list of
 * acceptable units for each position. TextSearch works with a table whose codes may hold several
 * letters, so a match can begin or end inside a unit: Read first turns units into a UnitText, then
 * Find looks through it from a given unit and reports the range it covers, while Holds answers yes
 * or no straight from the units.
 */
#include "translation/search_text.h"

#include "rom/char_table.h"

#include <gtest/gtest.h>

namespace {

uint16_t Code(char c)
{
    // The cast keeps a char above 0x7F from turning negative where char is signed.
    return TextToRomCode(static_cast<uint8_t>(c));
}

TEST(SearchTextTest, EachPositionMatchesItsCodesTokensAndOtherCases)
{
    const uint16_t eAcute = 85; // é; the table has no É
    // A character without a code still takes up its position, as unit 0 along with a problem, so
    // the positions after it stay in step. Ignoring case widens characters but not tokens: <0019>
    // is 25, the code of 'A', and still has that one choice.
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
        // Starts as true so that the check below proves the call clears it; the next test starts
        // from false for the opposite reason.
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
    // A token takes one place, so a, b and <0100> fill the limit of three and c is dropped.
    EXPECT_EQ(SearchUnits("ab<0100>c", false, 3, &problems, &truncated).size(), 3u);
    EXPECT_TRUE(truncated);
}

} // namespace

namespace {

// A German table of letter groups: codes 0 to 9 as one letter or several.
TextTable GermanGroups()
{
    TextTable table;
    // The position in this list is the code, so "e " is 6, "er" is 8, "ch" is 9 and the space is
    // 14. Inserting a text in the middle would shift the codes written out in the tests below.
    const char* texts[] = {"L", "a", "t", "e", "r", "n", "e ", "d", "er", "ch", "N", "A", "O", "o", " "};
    for (uint16_t code = 0; code < std::size(texts); ++code)
        table.Add(code, texts[code]);
    return table;
}

TEST(TextSearchTest, TheTextMatchesWhicheverCodesSpellIt)
{
    // L a t e r n e_ d er: "Laterne der", the groups "e " and "er" across a match's ends.
    const std::vector<uint16_t> laterneDer = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    // n a ch: "nach"; N A C H has no C, so "NACH" reads "NA" then "ch".
    const std::vector<uint16_t> nach = {5, 1, 9, 14, 10, 11, 9};
    const std::vector<uint16_t> otter = {12, 2, 2, 8, 14, 0x0300}; // "Otter" then a control unit
    struct Case {
        const std::vector<uint16_t>* units;
        const char* text;
        bool ignoreCase;
        bool holds;
        // last is one past the final unit touched, and a unit touched in part counts whole. "ne
        // de" begins at unit 5 and ends on the first letter of "er", unit 8, so the range is 5 to
        // 9.
        size_t first, last; // the match's units when it holds
        const char* why;
    } cases[] = {
        {&laterneDer, "Laterne", false, true, 0, 7, "ends inside the group \"e \""},
        {&laterneDer, "Laterne d", false, true, 0, 8, "takes the group whole"},
        {&laterneDer, "e d", false, true, 6, 8, "starts inside a group"},
        {&laterneDer, "ne de", false, true, 5, 9, "starts and ends inside groups"},
        {&laterneDer, "laterne", false, false, 0, 0, "case counts"},
        {&laterneDer, "LATERNE DER", true, true, 0, 9, "either case"},
        {&nach, "nach", false, true, 0, 3, "ch is one code"},
        {&nach, "NACH", true, true, 0, 3, "the first word, in either case"},
        {&nach, "h NA", false, true, 2, 6, "across the space"},
        {&otter, "otter", true, true, 0, 4, "O is o"},
        {&otter, "otter", false, false, 0, 0, "without -i the small letter is not the capital"},
        {&otter, "Otter <0300>", false, true, 0, 6, "a token matches its unit"},
        {&otter, "er <03", false, false, 0, 0, "a token is whole"},
        {&otter, "0300", false, false, 0, 0, "its digits are no text"},
        {&otter, "<0300>", true, true, 5, 6, "either case leaves the token alone"},
    };
    const TextTable table = GermanGroups();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + ": " + c.why);
        const TextSearch search(table, c.text, c.ignoreCase);
        EXPECT_EQ(search.Holds(*c.units), c.holds);
        UnitText read;
        search.Read(c.units->data(), c.units->size(), &read);
        size_t first = 99, last = 99;
        // Find must agree with Holds. The ASSERT leaves the test on a mismatch, so the range is
        // compared only when a match was both expected and reported.
        ASSERT_EQ(search.Find(read, 0, &first, &last), c.holds);
        if (c.holds) {
            EXPECT_EQ(first, c.first);
            EXPECT_EQ(last, c.last);
        }
    }
}

TEST(TextSearchTest, FindGoesOnFromTheUnitItIsGiven)
{
    const TextTable table = GermanGroups();
    const std::vector<uint16_t> units = {3, 4, 14, 6, 8, 3}; // e r " " "e " er e: "er e ere"
    const TextSearch search(table, "er", false);
    UnitText read;
    search.Read(units.data(), units.size(), &read);
    std::vector<std::pair<size_t, size_t>> found;
    size_t first, last;
    // The search goes on one unit after the start of the last match, not after its end, so
    // overlapping matches would be found too. Here "er" turns up once as two codes, at 0 to 2, and
    // once as a single code, at 4 to 5.
    for (size_t from = 0; search.Find(read, from, &first, &last); from = first + 1)
        found.push_back({first, last});
    EXPECT_EQ(found, (std::vector<std::pair<size_t, size_t>>{{0, 2}, {4, 5}}));
}

TEST(TextSearchTest, ACharacterNoCodeHoldsIsNamedAtItsColumn)
{
    const TextTable table = GermanGroups();
    // A character counts as covered when it appears anywhere in an entry, so 'h' passes through
    // "ch", and 'H' does too once case is ignored. A token needs no entry and takes one column,
    // which puts the last letter of the third case at 3.
    struct Case {
        const char* text;
        bool ignoreCase;
        std::vector<int32_t> columns;
    } cases[] = {
        {"Laterne", false, {}},
        {"h", false, {}}, // only inside "ch"
        {"x<0300>\xC3\xA4", false, {1, 3}},
        {"H", false, {1}},
        {"H", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<int32_t> columns;
        for (const TextProblem& problem : TextSearch(table, c.text, c.ignoreCase).CharactersWithoutCode())
            columns.push_back(problem.column);
        EXPECT_EQ(columns, c.columns);
    }
}

} // namespace
