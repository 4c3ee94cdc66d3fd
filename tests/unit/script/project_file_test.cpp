/*
 * These tests feed short project texts to ReadProjectFile and check the settings, script ranges,
 * box and problems it returns, with the line number of each setting and problem. A faulty key adds
 * a problem while the sound keys around it stay readable through Find. Ranges are also checked
 * against FormatSpan, which must write them in the form the reader takes. The last test goes
 * through LoadProjectFile with real paths, where the kind and size of the file decide whether its
 * text is parsed at all.
 */
#include "script/project_file.h"

#include "tests/unit/support/test_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

// Joins the problems as "line: message" rows. An empty result means there were none, so tests
// compare it with "" and a failure then prints the whole list.
std::string Problems(const ProjectFile& file)
{
    std::string out;
    for (const FileProblem& problem : file.problems)
        out += std::to_string(problem.line) + ": " + problem.message + "\n";
    return out;
}

TEST(ProjectFileTest, EveryKeyIsReadWithItsLineAndValue)
{
    const ProjectFile file = ReadProjectFile("# a project\n"
                                             "reference = \"game/Kestovar.gba\"\n"
                                             "working = 'C:\\work\\Kestovar_Hack.gba'\n"
                                             "\n"
                                             "table = \"de.tbl\"  # the working image's\n"
                                             "script = [\n"
                                             "  \"0094460-009A17C\",\n"
                                             "  \"0x9B000-0x9C000\",\n"
                                             "]\n"
                                             "language = \"de\"\n"
                                             "box = { cells = 30, rows = 10 }\n");
    ASSERT_EQ(Problems(file), "");
    // script and box are listed as settings with their line but an empty value; their contents are
    // read into file.script and file.box instead.
    struct Expected {
        const char* key;
        const char* value;
        int32_t line;
    } expected[] = {
        {"reference", "game/Kestovar.gba", 2}, {"working", "C:\\work\\Kestovar_Hack.gba", 3},
        {"table", "de.tbl", 5},                {"script", "", 6},
        {"language", "de", 10},                {"box", "", 11},
    };
    // The loop looks keys up by name, so only this count would show an extra setting.
    ASSERT_EQ(file.settings.size(), std::size(expected));
    for (const Expected& want : expected) {
        SCOPED_TRACE(want.key);
        const ProjectSetting* setting = file.Find(want.key);
        ASSERT_NE(setting, nullptr);
        EXPECT_EQ(setting->value, want.value);
        EXPECT_EQ(setting->line, want.line);
    }
    // Range ends are hexadecimal with or without 0x: "0094460" and "0x9B000" read as 0x94460 and
    // 0x9B000.
    ASSERT_TRUE(file.hasScript);
    ASSERT_EQ(file.script.size(), 2u);
    EXPECT_EQ(file.script[0].start, 0x94460);
    EXPECT_EQ(file.script[0].end, 0x9A17C);
    EXPECT_EQ(file.script[1].start, 0x9B000);
    EXPECT_EQ(file.script[1].end, 0x9C000);
    EXPECT_EQ(file.box.cells, 30);
    EXPECT_EQ(file.box.rows, 10);
}

TEST(ProjectFileTest, AnEmptyFileSetsNothingAndLeavesEveryLineScript)
{
    const ProjectFile file = ReadProjectFile("# nothing yet\n\n");
    EXPECT_EQ(Problems(file), "");
    EXPECT_TRUE(file.settings.empty());
    // hasScript tells a file without a script key from one that gives ranges.
    EXPECT_FALSE(file.hasScript);
    EXPECT_EQ(file.Find("table"), nullptr);
    EXPECT_FALSE(file.box.Known());
}

// Each fault is named at its own line, and the keys around it still read.
TEST(ProjectFileTest, EachFaultIsAProblemAtItsLine)
{
    struct Case {
        const char* text;
        int32_t line;
        const char* fragment;
    } cases[] = {
        {"reference = \"a.gba\"\nworkng = \"b.gba\"\n", 2, "unknown key 'workng' (the keys are reference, working"},
        {"table = 5\n", 1, "table must be a string, not an integer"},
        {"reference = [\"a.gba\"]\n", 1, "reference must be a string, not an array"},
        {"working = \"\"\n", 1, "working is empty"},
        {"script = \"0094460-009A17C\"\n", 1, "script must be an array of strings"},
        {"script = [\n  \"0094460-009A17C\",\n  94460,\n]\n", 3, "a range must be a string"},
        {"script = [\"0094460\"]\n", 1, "\"0094460\" is not FROM-TO"},
        {"script = [\"0094460-XYZ\"]\n", 1, "does not give two even hex offsets"},
        {"script = [\"0094461-009A17C\"]\n", 1, "does not give two even hex offsets"},
        {"script = [\"009A17C-0094460\"]\n", 1, "ends before it starts"},
        {"script = [\"0094460-0094460\"]\n", 1, "ends before it starts"},
        {"# ok\nreference = \"a.gba\"\nreference = \"b.gba\"\n", 3, ""},
        {"\n\nreference = \"a.gba\n", 3, ""},
        {"[images]\nreference = \"a.gba\"\n", 1, "unknown key 'images'"},
        {"box = 30\n", 1, "box must be a table (as { cells = 30, rows = 10 }), not an integer"},
        {"box = { cells = 30 }\n", 1, "box has no rows"},
        {"box = { rows = 10 }\n", 1, "box has no cells"},
        {"box = { cells = 0, rows = 10 }\n", 1, "box: cells must be a whole number from 1 to 255"},
        {"box = { cells = 30, rows = 256 }\n", 1, "box: rows must be a whole number from 1 to 255"},
        {"box = { cells = \"30\", rows = 10 }\n", 1, "cells must be a whole number from 1 to 255, not a string"},
        {"[box]\ncells = 30\nrows = 10\nwidth = 8\n", 4, "box: unknown key 'width' (the keys are cells, rows)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ProjectFile file = ReadProjectFile(c.text);
        // Exactly one problem is required, so a fault must not set off a second one; the assertion
        // also guards the index below.
        ASSERT_EQ(file.problems.size(), 1u) << Problems(file);
        EXPECT_EQ(file.problems[0].line, c.line);
        EXPECT_NE(file.problems[0].message.find(c.fragment), std::string::npos) << file.problems[0].message;
        // Holds for the rows with a script key too: a range that is refused does not set
        // hasScript.
        EXPECT_FALSE(file.hasScript);
    }
}

TEST(ProjectFileTest, EveryFaultOfAFileIsListedAndTheGoodKeysKept)
{
    const ProjectFile file = ReadProjectFile("reference = 1\nworking = \"w.gba\"\nlang = \"de\"\n"
                                             "script = [\"1-2\", \"0094460-009A17C\"]\n");
    ASSERT_EQ(file.problems.size(), 3u) << Problems(file);
    EXPECT_EQ(file.problems[0].line, 1);
    EXPECT_EQ(file.problems[1].line, 3);
    EXPECT_EQ(file.problems[2].line, 4);
    ASSERT_NE(file.Find("working"), nullptr);
    // A key whose value was refused is not kept as a setting, so Find returns null for it.
    EXPECT_EQ(file.Find("reference"), nullptr);
}

TEST(ProjectFileTest, ARangeIsWrittenAsItIsRead)
{
    const ByteSpan range = {0x94460, 0x9A17C};
    // Each end is padded to seven uppercase hex digits, without 0x.
    EXPECT_EQ(FormatSpan(range), "0094460-009A17C");
    const ProjectFile file = ReadProjectFile("script = [\"" + FormatSpan(range) + "\"]\n");
    ASSERT_EQ(file.script.size(), 1u) << Problems(file);
    EXPECT_EQ(file.script[0].start, range.start);
    EXPECT_EQ(file.script[0].end, range.end);
}

TEST(ProjectFileTest, EveryKeySaysWhatItIs)
{
    for (const ProjectKey& key : ProjectKeys()) {
        SCOPED_TRACE(key.name);
        EXPECT_NE(std::string(key.about), "");
    }
}

// Real files in a fresh current folder.
class ProjectFileLoadTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the relative paths below start from an
    // empty folder.
    testing_support::ScopedTempDir folder_;
};

// A file by name is parsed only when it is a regular file within the cap;
// anything else says what it is, with the facts its message needs.
TEST_F(ProjectFileLoadTest, OnlyARegularFileWithinTheCapIsParsed)
{
    // The bytes spell table = "x" and a newline.
    testing_support::WriteFileBytes("fine.toml", {'t', 'a', 'b', 'l', 'e', ' ', '=', ' ', '"', 'x', '"', '\n'});
    // The two sizes pin the limit: exactly MaxProjectFileBytes is still read, one byte more is
    // TooLarge. Spaces alone are valid content that sets nothing.
    testing_support::WriteFileBytes("huge.toml", std::vector<uint8_t>(MaxProjectFileBytes + 1, ' '));
    testing_support::WriteFileBytes("full.toml", std::vector<uint8_t>(MaxProjectFileBytes, ' '));
    // Asserted because without the folder its row would meet an absent path instead.
    ASSERT_EQ(0, mkdir("folder.toml", 0755));
    const struct {
        const char* path;
        ProjectFileRead outcome;
        // The size is reported only for TooLarge; fine.toml holds 12 bytes and still gives 0.
        int64_t size;
    } cases[] = {
        {"fine.toml", ProjectFileRead::Read, 0},
        {"full.toml", ProjectFileRead::Read, 0},
        {"huge.toml", ProjectFileRead::TooLarge, static_cast<int64_t>(MaxProjectFileBytes) + 1},
        {"absent.toml", ProjectFileRead::Absent, 0},
        {"folder.toml", ProjectFileRead::Folder, 0},
        {"/dev/null", ProjectFileRead::NotRegular, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const LoadedProjectFile loaded = LoadProjectFile(c.path);
        EXPECT_EQ(loaded.outcome, c.outcome);
        EXPECT_EQ(loaded.size, c.size);
    }
    // The loop checks only outcome and size; this shows that the text read from disk reached the
    // parser.
    const LoadedProjectFile fine = LoadProjectFile("fine.toml");
    ASSERT_NE(fine.file.Find("table"), nullptr) << Problems(fine.file);
    EXPECT_EQ(fine.file.Find("table")->value, "x");
}

} // namespace
