#include "cli/project_folder.h"

#include "tests/unit/support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A project folder with a file, a folder, and links into it and out of it,
// in a fresh current folder.
class ProjectFolderTest : public testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories("project/sub");
        fs::create_directories("victim");
        std::ofstream("victim/notes.txt") << "my notes\n";
        std::ofstream("project/Kestovar_Hack.gba") << "image";
        const fs::path here = fs::current_path();
        fs::create_symlink(here / "victim" / "notes.txt", "project/notes.gba");
        fs::create_directory_symlink(here / "victim", "project/away");
        fs::create_symlink(here / "project" / "Kestovar_Hack.gba", "project/sub/here.gba");
    }

    testing_support::ScopedTempDir folder_;
};

TEST_F(ProjectFolderTest, AWriteStaysInTheProjectsFolderOrBelowIt)
{
    const struct {
        const char* value;
        const char* way; // a part of the reason, or "" where the path stays inside
    } cases[] = {
        {"Kestovar_Hack.gba", ""},
        {"new.gba", ""},
        {"sub/new/deeper.gba", ""},
        {"sub/../Kestovar_Hack.gba", ""},
        {"./sub/here.gba", ""},                // a link that stays inside
        {"../victim/notes.txt", "climbs out"},
        {"sub/../../victim/notes.txt", "climbs out"},
        {"..", "climbs out"},
        {"/tmp/x.gba", "absolute"},
        {"\\\\server\\share\\x.gba", "absolute"},
        {"C:\\x.gba", "absolute"},
        {"notes.gba", "through a link"},       // the file is a link out
        {"away/notes.txt", "through a link"},  // a folder on its way is
        {"away/new.gba", ""},                  // not there: judged by its name, as no command makes one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string way = WayOutOfProjectFolder("project/kestovar.toml", c.value);
        if (*c.way == '\0')
            EXPECT_EQ(way, "");
        else
            EXPECT_NE(way.find(c.way), std::string::npos) << way;
    }
}

} // namespace
