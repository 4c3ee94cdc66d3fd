/*
 * Puts one state after another under a single relative file name, loads it with LoadWindowTable
 * and checks the table, path and warning that come back. A missing file gives a null table with no
 * warning, while a broken file or a folder gives a null table with a warning that names the file.
 * Each pass clears the name again, because the next one builds on the same path. A last load looks
 * up an entry to show where the text came from.
 */
#include "editor/window_table.h"

#include "tests/unit/support/test_support.h"
#include "translation/table_file.h"

#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

using testing_support::WriteFileBytes;

class WindowTableTest : public testing_support::KestovarTest {};

// The table file beside the working image, as the window takes it.
const char TableName[] = "Kestovar_Hack.tbl";

void WriteText(const std::string& path, const std::string& text)
{
    WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

TEST_F(WindowTableTest, TheWorkingImagesTableFileOrTheGamesWithOneWarning)
{
    struct {
        const char* name;
        std::string contents; // nullopt-like: "folder" makes a folder, "absent" no file
        bool table;
        const char* warning; // empty: none
    } cases[] = {
        {"absent", "", false, ""},
        {"game", WriteTableFile(), true, ""},
        {"warnings only", "*FF00\n0000= \n0100=!\n", true, ""},
        {"an error", "0000= \n0100\n0200=<\n", false, "Kestovar_Hack.tbl:2: "},
        {"folder", "", false, "Kestovar_Hack.tbl: Permission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        if (name == "folder")
            ASSERT_EQ(0, mkdir(TableName, 0755));
        else if (name != "absent")
            WriteText(TableName, c.contents);
        const WindowTable loaded = LoadWindowTable(TableName);
        EXPECT_EQ(loaded.table != nullptr, c.table);
        EXPECT_EQ(loaded.path, TableName);
        if (*c.warning == '\0') {
            EXPECT_EQ(loaded.warning, "");
        } else {
            // rfind with start position 0 can match only at the front, so a result of 0 means the
            // warning begins with the expected text.
            EXPECT_EQ(loaded.warning.rfind(c.warning, 0), 0u) << loaded.warning;
            EXPECT_NE(loaded.warning.find("game's own table"), std::string::npos) << loaded.warning;
            EXPECT_EQ(loaded.warning.find("0200"), std::string::npos) << "only the first problem";
        }
        // A case leaves a file, a folder or nothing, so both removals run and their results are
        // ignored.
        std::remove(TableName);
        rmdir(TableName);
    }
    // The key 5000 is found as code 0x50, so its digits give the low byte first.
    WriteText(TableName, "0000= \n5000=\xC3\xA3\n");
    const WindowTable loaded = LoadWindowTable(TableName);
    ASSERT_NE(loaded.table, nullptr);
    ASSERT_NE(loaded.table->TextOf(0x50), nullptr);
    EXPECT_EQ(*loaded.table->TextOf(0x50), "\xC3\xA3") << "the entries are the file's";
}

} // namespace
