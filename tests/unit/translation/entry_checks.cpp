#include "tests/unit/translation/entry_checks.h"

#include <gtest/gtest.h>

void ExpectSameEntries(const std::vector<TranslationEntry>& actual, const std::vector<TranslationEntry>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        EXPECT_EQ(actual[i].offset, expected[i].offset);
        EXPECT_EQ(actual[i].page, expected[i].page);
        EXPECT_EQ(actual[i].line, expected[i].line);
        EXPECT_EQ(actual[i].maxLength, expected[i].maxLength);
        EXPECT_EQ(actual[i].reference, expected[i].reference);
        EXPECT_EQ(actual[i].translation, expected[i].translation);
        EXPECT_EQ(actual[i].fuzzy, expected[i].fuzzy);
    }
}

std::string DescribeProblems(const TranslationFile& file)
{
    std::string text;
    for (const FileProblem& problem : file.problems)
        text += std::to_string(problem.line) + ": " + problem.message + "\n";
    return text;
}

