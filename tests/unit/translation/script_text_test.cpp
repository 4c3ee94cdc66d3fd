#include "translation/script_text.h"

#include "rom/char_table.h"

#include <gtest/gtest.h>

namespace {

class ScriptTextTest : public ::testing::Test {};

TEST_F(ScriptTextTest, UnitsBecomeTableCharactersOrTokens)
{
    struct {
        std::vector<uint16_t> units;
        const char* text;
        const char* why;
    } cases[] = {
        {{}, "", "no units"},
        {{0}, " ", "the space is code 0"},
        {{25, 53, 11}, "Aa0", "letters and digits"},
        {{80, 81, 92}, "\xC2\xB0\xC3\xA0\xC3\xA6", "Windows-1252 bytes above 0x7F become two-byte UTF-8"},
        {{92, 93}, "\xC3\xA6<005D>", "93 is the first code without a character"},
        {{0xFF00, 0x0100}, "<FF00><0100>", "control units in upper-case hex"},
        {{0x005D, 0xABCD, 3}, "<005D><ABCD>'", "tokens between characters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(UnitsToText(c.units), c.text);
    }
}

TEST_F(ScriptTextTest, EveryUnitValueReadsBackFromItsText)
{
    std::vector<uint16_t> units;
    for (uint32_t value = 0; value <= 0xFFFF; ++value)
        units.push_back(static_cast<uint16_t>(value));
    std::vector<uint16_t> back;
    std::vector<TextProblem> problems;
    ASSERT_TRUE(TextToUnits(UnitsToText(units), &back, &problems));
    EXPECT_EQ(back, units);
}

TEST_F(ScriptTextTest, TextReadsAsUnitsWithATokenCountingOne)
{
    struct {
        const char* text;
        std::vector<uint16_t> units;
    } cases[] = {
        {"L'a", {35, 3, 53}},
        {"<ff00>a", {0xFF00, 53}}, // lower-case hex digits read too
        {"<0019>", {25}},          // a token of a character unit is that unit
        {"\xC3\xA6 ", {92, 0}},
        // Decomposed letters, as some editors save them, compose first.
        {"e\xCC\x81t\xC3\xA9", {85, 72, 85}}, // e + U+0301 is é, like the é after it
        {"c\xCC\xA7" "a", {83, 53}},           // c + cedilla is ç
        {"a\xCC\x80<0100>", {81, 0x0100}},      // à, then a token
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<uint16_t> units;
        std::vector<TextProblem> problems;
        EXPECT_TRUE(TextToUnits(c.text, &units, &problems));
        EXPECT_EQ(units, c.units);
    }
}

TEST_F(ScriptTextTest, CharactersWithoutTableEntryAreNamedWithTheirColumn)
{
    struct {
        const char* text;
        std::vector<int32_t> columns;
        const char* message; // part of the first problem's message
        const char* why;
    } cases[] = {
        {"Kai", {1}, "'K' (U+004B) has no table entry", "the table has no capital K"},
        {"a\xC3\xA9\xC3\xB1", {3}, "U+00F1", "n tilde after a two-byte e acute: columns count characters"},
        {"#x}", {1, 3}, "'#'", "every fault is listed"},
        {"\xE2\x82\xAC", {1}, "U+20AC", "the euro sign is Windows-1252 but not in the table"},
        {"\xF0\x9F\x98\x80", {1}, "U+1F600", "no Windows-1252 byte at all"},
        {"a<", {2}, "'<' starts no unit token", "a lone '<'"},
        {"<FF0>", {1, 5}, "'<'", "three digits, then '>' has no entry either"},
        {"<FF0G>", {1, 6}, "'<'", "not hex"},
        {"<FF00", {1}, "'<'", "no closing '>'"},
        {"\t", {1}, "U+0009", "control characters are named by value"},
        {"a\xFF" "b", {2}, "invalid UTF-8", "bytes that are not UTF-8"},
        {"q\xCC\x81", {2}, "U+0301, a combining mark, composes with nothing before it and has no table entry "
                           "(save the file as Unicode NFC", "no q with acute accent exists"},
        {"\xCC\x88" "a", {1}, "U+0308, a combining mark", "a mark with no letter before it"},
        {"E\xCC\x81", {1}, "'\xC3\x89' (U+00C9) has no table entry", "composed, it is a letter the table lacks"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<uint16_t> units;
        std::vector<TextProblem> problems;
        EXPECT_FALSE(TextToUnits(c.text, &units, &problems));
        std::vector<int32_t> columns;
        for (const TextProblem& problem : problems)
            columns.push_back(problem.column);
        EXPECT_EQ(columns, c.columns);
        ASSERT_FALSE(problems.empty());
        EXPECT_NE(problems[0].message.find(c.message), std::string::npos) << problems[0].message;
    }
}

} // namespace
