#include "script/toml_ascii.h"

#include "script/project_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every letter beyond ASCII reaches toml++ as an escape of the same
// meaning, or is refused where TOML allows none.
TEST(TomlAsciiTest, LettersBecomeEscapesInStringsAndQuestionMarksInComments)
{
    const struct {
        const char* name;
        const char* text;
        const char* ascii; // nullptr: refused
        int32_t line;      // of the refusal
    } cases[] = {
        {"ASCII as it is", "table = \"pt.tbl\" # note\n", "table = \"pt.tbl\" # note\n", 0},
        {"a basic string", "table = \"Tradu\xC3\xA7\xC3\xA3o/pt.tbl\"\n", "table = \"Tradu\\u00E7\\u00E3o/pt.tbl\"\n", 0},
        {"beyond the BMP", "language = \"\xF0\x9F\x98\x80\"\n", "language = \"\\U0001F600\"\n", 0},
        {"an escape kept", "table = \"a\\\"\xC3\xA9\"\n", "table = \"a\\\"\\u00E9\"\n", 0},
        {"a literal string", "table = 'C:\\Jeu \"\xC3\xA9\"'\n", "table = \"C:\\\\Jeu \\\"\\u00E9\\\"\"\n", 0},
        {"a multi-line literal", "language = '''x''\xC3\xA9'''''\n", "language = \"\"\"x''\\u00E9''\"\"\"\n", 0},
        {"a comment", "# \xD1\x98 \xC3\xA9\ntable = \"t\"\n", "# ? ?\ntable = \"t\"\n", 0},
        {"a bare key", "\n\nref\xD1\x98" "ba = \"x\"\n", nullptr, 3},
        {"not UTF-8", "table = \"\xC3\"\n", nullptr, 1},
        {"an escape of a letter", "table = \"\\\xC3\xA9\"\n", nullptr, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AsciiToml ascii = ToAsciiToml(c.text);
        if (c.ascii != nullptr) {
            EXPECT_EQ(ascii.problem, "");
            EXPECT_EQ(ascii.text, c.ascii);
        } else {
            EXPECT_NE(ascii.problem, "");
            EXPECT_EQ(ascii.line, c.line);
        }
    }
}

// The rewritten file reads as the file would: the string's text comes back
// in UTF-8, from a basic or a literal string alike.
TEST(TomlAsciiTest, TheProjectFileReadsTheLettersBack)
{
    for (const char* text : {"table = \"Tradu\xC3\xA7\xC3\xA3o/\xD1\x98.tbl\"\n", "table = 'Tradu\xC3\xA7\xC3\xA3o/\xD1\x98.tbl'\n"}) {
        SCOPED_TRACE(text);
        const ProjectFile file = ReadProjectFile(text);
        ASSERT_TRUE(file.problems.empty()) << file.problems[0].message;
        ASSERT_NE(file.Find("table"), nullptr);
        EXPECT_EQ(file.Find("table")->value, "Tradu\xC3\xA7\xC3\xA3o/\xD1\x98.tbl");
    }
    // The input the fuzzer found: a letter in a bare key is a problem with its line.
    const ProjectFile file = ReadProjectFile("ref\xD1\x98" "ba\"\nscrl \n");
    ASSERT_EQ(file.problems.size(), 1u);
    EXPECT_EQ(file.problems[0].line, 1);
}

} // namespace
