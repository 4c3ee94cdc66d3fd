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

// What toml++ would take apart by recursion is bounded before it sees the
// text: a key's dotted parts and the nesting of arrays and tables, each past
// its bound a problem with its line (250,000 parts overflowed its stack).
TEST(TomlAsciiTest, KeysAndNestingAreBounded)
{
    const auto repeated = [](const std::string& part, int32_t count) {
        std::string text;
        for (int32_t i = 0; i < count; ++i)
            text += part;
        return text;
    };
    const std::string parts8 = repeated("a.", MaxTomlKeyParts - 1) + "b";
    const std::string open8 = repeated("[", MaxTomlNesting), close8 = repeated("]", MaxTomlNesting);
    const struct {
        std::string name;
        std::string text;
        int32_t line; // of the refusal; 0: taken
    } cases[] = {
        {"a key of the most parts", parts8 + " = 1\n", 0},
        {"one part more", "a." + parts8 + " = 1\n", 1},
        {"250,000 parts", "table = \"t\"\n\n" + repeated("a.", 250000) + "b = 1\n", 3},
        {"a table name", "[" + parts8 + "]\n[a." + parts8 + "]\n", 2},
        {"quoted parts", "\"" + repeated("a.", 20) + "\".b = 1\n", 0},
        {"numbers after a long key", parts8 + " = [1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5, 9.5]\n", 0},
        {"dots in a comment", "# " + repeated("a.", 20) + "\n" + parts8 + " = 1\n", 0},
        {"a key on each line", parts8 + " = 1\n" + parts8 + "c = 2\n", 0},
        {"arrays as deep as the most", "x = " + open8 + "1" + close8 + "\n", 0},
        {"one array deeper", "x = [" + open8 + "1]" + close8 + "\n", 1},
        {"inline tables", "x = " + repeated("{a = ", MaxTomlNesting + 1) + "1" + repeated("}", MaxTomlNesting + 1) + "\n", 1},
        {"100,000 arrays", "\nx = " + repeated("[", 100000) + "\n", 2},
        {"closing brackets first", "x = " + close8 + "]" + repeated("[", MaxTomlNesting + 1) + "\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AsciiToml ascii = ToAsciiToml(c.text);
        EXPECT_EQ(ascii.problem.empty(), c.line == 0) << ascii.problem;
        EXPECT_EQ(ascii.line, c.line);
        const ProjectFile file = ReadProjectFile(c.text);
        ASSERT_FALSE(file.problems.empty()); // a key of no project file, or a bound passed
        if (c.line != 0) {
            EXPECT_EQ(file.problems[0].line, c.line);
        }
    }
}

// A UTF-8 byte order mark at the start, as Notepad saves a file, is the
// start of the file; elsewhere it is a letter outside a string.
TEST(TomlAsciiTest, AByteOrderMarkStartsTheFile)
{
    const ProjectFile file = ReadProjectFile("\xEF\xBB\xBFtable = \"pt.tbl\"\n");
    ASSERT_TRUE(file.problems.empty()) << file.problems[0].message;
    ASSERT_NE(file.Find("table"), nullptr);
    EXPECT_EQ(file.Find("table")->value, "pt.tbl");
    EXPECT_EQ(ToAsciiToml("\xEF\xBB\xBF# x\n").text, "# x\n");
    const ProjectFile twice = ReadProjectFile("\xEF\xBB\xBF\xEF\xBB\xBFtable = \"pt.tbl\"\n");
    ASSERT_EQ(twice.problems.size(), 1u);
    EXPECT_EQ(twice.problems[0].line, 1);
}

} // namespace
