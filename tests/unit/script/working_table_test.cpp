#include "script/working_table.h"

#include "script/project_file.h"
#include "tests/unit/support/test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class WorkingTableTest : public testing_support::KestovarTest {};

// The project file names the table; without one, or when it cannot be
// taken, the table beside the working image is, the second passing the
// project file over with its first error.
TEST_F(WorkingTableTest, TheProjectsTableElseTheOneBesideTheWorkingImage)
{
    const struct {
        const char* name;
        const char* project; // nullptr: no project file
        const char* path;
        bool passedOver;
        int32_t errorLine;
    } cases[] = {
        {"no project file", nullptr, "Kestovar_Hack.tbl", false, 0},
        {"a project without a table", "reference = \"Kestovar.gba\"\n", "Kestovar_Hack.tbl", false, 0},
        {"a project naming its table", "table = \"pt.tbl\"\n", "pt.tbl", false, 0},
        {"an unknown key", "tabel = \"pt.tbl\"\n", "Kestovar_Hack.tbl", true, 1},
        {"no TOML at all", "\ntable = \n", "Kestovar_Hack.tbl", true, 2},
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
        EXPECT_EQ(choice.project.outcome, c.project == nullptr ? ProjectFileRead::Absent : ProjectFileRead::Read);
        EXPECT_EQ(choice.passedOver, c.passedOver);
        EXPECT_EQ(choice.error.line, c.errorLine);
        EXPECT_EQ(choice.error.message.empty(), !c.passedOver);
    }
}

// A project file that cannot be read is passed over too, with what it is.
TEST_F(WorkingTableTest, AProjectFileThatCannotBeReadIsPassedOver)
{
    testing_support::WriteFileBytes(ProjectFileName, std::vector<uint8_t>(MaxProjectFileBytes + 1, ' '));
    const WorkingTableChoice choice = ChooseWorkingTable();
    EXPECT_EQ(choice.path, WorkingTableFileName);
    EXPECT_TRUE(choice.passedOver);
    EXPECT_EQ(choice.project.outcome, ProjectFileRead::TooLarge);
    EXPECT_EQ(choice.project.size, static_cast<int64_t>(MaxProjectFileBytes) + 1);
}

} // namespace
