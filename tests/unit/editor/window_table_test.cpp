/*
 * Checks which text table a window ends up with and what it tells the user about it.
 * LoadWindowTable turns a path into a table, a warning or neither, and UnusedTableFiles takes such
 * a result with a folder's file names and lists the tables left unused. The first test puts real
 * files at a relative path and clears them after each case; the second passes plain lists of
 * names.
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
    // An absent file gives neither table nor warning, while one that exists but can't be used
    // gives a null table and a warning. Problems that are only warnings cost nothing: the table
    // loads and the warning stays empty.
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
            EXPECT_EQ(loaded.warning.rfind(c.warning, 0), 0u) << loaded.warning;
            EXPECT_NE(loaded.warning.find("game's own table"), std::string::npos) << loaded.warning;
            EXPECT_EQ(loaded.warning.find("0200"), std::string::npos) << "only the first problem";
        }
        // Whatever the case made must go before the next one, or mkdir would fail on a leftover
        // file. Results are ignored, as "absent" leaves nothing to delete.
        std::remove(TableName);
        rmdir(TableName);
    }
    // Codes are bytes in image order, low byte first: "5000" is unit 0x0050 and "/FF01" is 0x01FF.
    WriteText(TableName, "0000= \n5000=\xC3\xA3\n/FFFF\n/FF01\n");
    const WindowTable loaded = LoadWindowTable(TableName);
    ASSERT_NE(loaded.table, nullptr);
    ASSERT_NE(loaded.table->TextOf(0x50), nullptr);
    EXPECT_EQ(*loaded.table->TextOf(0x50), "\xC3\xA3") << "the entries are the file's";
    // Its units that end a message, each written as its bytes in image order.
    EXPECT_EQ(loaded.endUnits, (std::vector<uint16_t>{0xFFFF, 0x01FF}));
}

// The table files of a folder that the window does not use are named, in
// byte order, unless a table or a project file was taken or said why not.
TEST(UnusedTableFiles, NamesTheFoldersOtherTables)
{
    // The state after an absent file: no table and no warning, so nothing here keeps other tables
    // from being named.
    const WindowTable none = {nullptr, TableName, ""};
    const std::string polish = "polski s\xC5\x82ownik.tbl";
    const std::vector<std::string> folder = {"Kestovar.gba", "Kestovar_Hack.gba", "Kestovar.tbl", polish, "notes.txt"};
    EXPECT_EQ(UnusedTableFiles(folder, false, none), std::vector<std::string>{polish});
    EXPECT_EQ(UnusedTableFiles({"z.TBL", "Kestovar.gba", "b.tbl", "a.tbl"}, false, none),
              (std::vector<std::string>{"a.tbl", "b.tbl", "z.TBL"}));

    // The last three cases hold the Polish table, which would be named but for the project file,
    // the loaded table or the warning.
    struct {
        const char* name;
        std::vector<std::string> files;
        bool projectFile;
        WindowTable loaded;
    } silent[] = {
        {"only the game's own table, in any case", {"Kestovar.tbl", "KESTOVAR.TBL", "Kestovar.gba"}, false, none},
        {"no table file at all", {"Kestovar.gba", "tbl", ".tbl", "x.tbl.txt"}, false, none},
        {"a project file chose", {polish}, true, none},
        {"the working image's table is read", {polish, TableName}, false,
         {std::make_shared<const TextTable>(TextTable::Game()), TableName, ""}},
        {"its table failed to read, and said so", {polish, TableName}, false, {nullptr, TableName, "broken"}},
    };
    for (const auto& c : silent) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UnusedTableFiles(c.files, c.projectFile, c.loaded), std::vector<std::string>{});
    }
}

} // namespace
