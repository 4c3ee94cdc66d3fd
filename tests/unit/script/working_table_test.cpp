#include "script/working_table.h"

#include "script/project_file.h"
#include "tests/unit/support/test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class WorkingTableTest : public testing_support::KestovarTest {};

// The project file names the table; without one, or when it cannot be
// taken, the table beside the working image is, the second with a warning
// naming the file and its first problem.
TEST_F(WorkingTableTest, TheProjectsTableElseTheOneBesideTheWorkingImage)
{
    const struct {
        const char* name;
        const char* project; // nullptr: no project file
        const char* path;
        const char* warning; // the start of the warning; empty: none
    } cases[] = {
        {"no project file", nullptr, "Kestovar_Hack.tbl", ""},
        {"a project without a table", "reference = \"Kestovar.gba\"\n", "Kestovar_Hack.tbl", ""},
        {"a project naming its table", "table = \"pt.tbl\"\n", "pt.tbl", ""},
        {"an unknown key", "tabel = \"pt.tbl\"\n", "Kestovar_Hack.tbl", "kestovar.toml:1: "},
        {"no TOML at all", "table = \n", "Kestovar_Hack.tbl", "kestovar.toml:1: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(ProjectFileName);
        if (c.project != nullptr) {
            const std::string text = c.project;
            testing_support::WriteFileBytes(ProjectFileName, std::vector<uint8_t>(text.begin(), text.end()));
        }
        const WorkingTableChoice choice = ChooseWorkingTable();
        EXPECT_EQ(choice.path, c.path);
        if (*c.warning == '\0') {
            EXPECT_EQ(choice.warning, "");
        } else {
            EXPECT_EQ(choice.warning.rfind(c.warning, 0), 0u) << choice.warning;
            EXPECT_NE(choice.warning.find("Kestovar_Hack.tbl, is used"), std::string::npos) << choice.warning;
        }
    }
}

} // namespace
