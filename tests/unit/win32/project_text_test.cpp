#include "win32/project_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The warning names the project file and what kept it from being taken,
// then the table used in its place; a project file taken, or none, is no warning.
TEST(ProjectTextTest, APassedOverProjectFileIsNamedWithWhy)
{
    const std::string table = "\nThe table beside the working image, Kestovar_Hack.tbl, is used.";
    const struct {
        ProjectFileRead outcome;
        bool passedOver;
        const char* warning; // before `table`; nullptr: none
    } cases[] = {
        {ProjectFileRead::Absent, false, nullptr},
        {ProjectFileRead::Read, false, nullptr},
        {ProjectFileRead::Read, true, "kestovar.toml:3: unknown key 'tabel'"},
        {ProjectFileRead::Folder, true, "kestovar.toml: It is a folder"},
        {ProjectFileRead::NotRegular, true, "kestovar.toml: Not a regular file"},
        {ProjectFileRead::TooLarge, true, "kestovar.toml: it holds 2000000 bytes, more than a project file may (1048576)"},
        {ProjectFileRead::Grew, true, "kestovar.toml: it grew while it was read, to more than a project file may (1048576)"},
        {ProjectFileRead::Unreadable, true, "kestovar.toml: Permission denied"},
    };
    for (const auto& c : cases) {
        WorkingTableChoice choice;
        choice.path = WorkingTableFileName;
        choice.project.outcome = c.outcome;
        choice.project.size = 2000000;
        choice.project.reason = "Permission denied";
        choice.passedOver = c.passedOver;
        choice.error = {3, "unknown key 'tabel'"};
        EXPECT_EQ(WorkingTableWarning(choice), c.warning == nullptr ? "" : c.warning + table)
            << static_cast<int>(c.outcome);
    }
}

// The warning names the unused table files and the command that makes the
// window use one; no unused file, no warning.
TEST(ProjectTextTest, UnusedTablesAreNamedWithTheCommand)
{
    const std::string polish = "polski s\xC5\x82ownik.tbl";
    EXPECT_EQ(UnusedTablesWarning({polish}),
              "The window reads and writes the working image through the game's own table, so it refuses every "
              "letter the game lacks. This folder holds the table file \"" + polish +
              "\", which the window does not use. To use it, run in this folder:\n\n"
              "kestovar-cli --table \"" + polish + "\" init\n\nand start the window again.");

    const std::string several = UnusedTablesWarning({"a.tbl", "b.tbl", "z.TBL"});
    EXPECT_NE(several.find("the table files \"a.tbl\", \"b.tbl\" and \"z.TBL\", which"), std::string::npos)
        << several;
    EXPECT_NE(several.find("To use one, run in this folder (with its name):\n\nkestovar-cli --table \"a.tbl\" init"),
              std::string::npos)
        << several;
    EXPECT_EQ(UnusedTablesWarning({}), "");
}

} // namespace
