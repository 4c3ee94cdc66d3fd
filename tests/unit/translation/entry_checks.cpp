/*
 * Helpers that the CSV and PO tests share for comparing entries, printing problems and making
 * UTF-16 input. ExpectRefusedAsUtf16 ties them together: it converts a text with AsUtf16 in four
 * ways, hands each to the reader under test, and prints what came back with DescribeProblems if
 * the count is wrong.
 */
#include "tests/unit/translation/entry_checks.h"

#include "translation/utf8.h"

#include <gtest/gtest.h>

void ExpectSameEntries(const std::vector<TranslationEntry>& actual, const std::vector<TranslationEntry>& expected)
{
    // Unequal sizes end only this helper, before the loop could index past the shorter list; the
    // calling test goes on.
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


std::string AsUtf16(const std::string& utf8, bool bigEndian, bool byteOrderMark)
{
    std::string out;
    auto put = [&](uint32_t unit) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    };
    if (byteOrderMark)
        put(0xFEFF);
    for (size_t at = 0; at < utf8.size();) {
        char32_t codePoint = 0;
        const int length = DecodeUtf8At(utf8, at, &codePoint);
        EXPECT_GT(length, 0);
        // A byte that does not decode still moves the position by one, so the loop comes to an end
        // on bad input.
        at += static_cast<size_t>(length > 0 ? length : 1);
        // Code points past 0xFFFF take two units. U+1F600 less 0x10000 is 0xF600: its upper bits
        // give 0xD83D, its lower ten 0xDE00.
        if (codePoint >= 0x10000) {
            put(0xD800 + ((codePoint - 0x10000) >> 10));
            put(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
        } else {
            put(codePoint);
        }
    }
    return out;
}

void ExpectRefusedAsUtf16(TranslationFile (*read)(std::string_view), const std::string& utf8)
{
    for (const bool bigEndian : {false, true}) {
        // Without the mark a reader has only the bytes to go by, yet it must name the same byte
        // order.
        for (const bool mark : {true, false}) {
            SCOPED_TRACE(std::string(bigEndian ? "big" : "little") + "-endian" + (mark ? ", with BOM" : ""));
            const TranslationFile file = read(AsUtf16(utf8, bigEndian, mark));
            EXPECT_TRUE(file.entries.empty());
            ASSERT_EQ(file.problems.size(), 1u) << DescribeProblems(file);
            EXPECT_EQ(file.problems[0].line, 0);
            EXPECT_EQ(file.problems[0].message, std::string("the file is UTF-16 (") +
                                                    (bigEndian ? "big" : "little") + "-endian); save it as UTF-8");
        }
    }
}
