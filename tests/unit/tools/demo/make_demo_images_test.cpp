#include "tools/demo/demo_images.h"

#include "tests/unit/support/test_support.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using testing_support::FileExists;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

// The program run in a temporary current folder; the images it must write
// are built here to compare with.
class MakeDemoImagesTest : public testing::Test {
protected:
    void SetUp() override { BuildDemoImages(*reference_, *working_); }

    testing_support::ScopedTempDir tempDir_;
    std::unique_ptr<RomImage> reference_ = std::make_unique<RomImage>();
    std::unique_ptr<RomImage> working_ = std::make_unique<RomImage>();
};

// The program as a user runs it from a shell.
TEST_F(MakeDemoImagesTest, AsAUserRunsItFromAShell)
{
    WriteFileBytes("plain", {7});
    ASSERT_TRUE(std::filesystem::create_directory("taken"));
    WriteFileBytes("taken/Kestovar_Hack.gba", {1, 2, 3});
    struct Case {
        const char* arguments;
        int exitCode;
        const char* stderrHas; // part of the message, or "" for none
        const char* folder;    // where the images must appear, or nullptr
    } cases[] = {
        {"", 2, "usage: make-demo-images [--force] FOLDER", nullptr},
        {"one two", 2, "usage: make-demo-images [--force] FOLDER", nullptr},
        {"--force", 2, "usage: make-demo-images [--force] FOLDER", nullptr},
        {"--force one two", 2, "usage: make-demo-images [--force] FOLDER", nullptr},
        {"--forse new/typo", 2, "usage: make-demo-images [--force] FOLDER", nullptr},
        {"plain/images", 1, "plain/images", nullptr},
        {"taken", 1, "taken/Kestovar_Hack.gba already exists", nullptr},
        {"new/images", 0, "", "new/images"},
        {"--force taken", 0, "", "taken"},
        {"--force new/images", 0, "", "new/images"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("arguments: ") + c.arguments);
        const std::string command = "\"" + std::string(MAKE_DEMO_IMAGES_PROGRAM) + "\" " + c.arguments + " >stdout.txt 2>stderr.txt";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode);
        const std::vector<uint8_t> message = ReadFileBytes("stderr.txt");
        const std::string stderrText(message.begin(), message.end());
        if (c.stderrHas[0] == '\0')
            EXPECT_EQ(stderrText, "");
        else
            EXPECT_NE(stderrText.find(c.stderrHas), std::string::npos) << stderrText;
        if (c.folder != nullptr) {
            EXPECT_EQ(ReadFileBytes(std::string(c.folder) + "/Kestovar.gba").size(), static_cast<size_t>(RomImageSize));
            EXPECT_EQ(ReadFileBytes(std::string(c.folder) + "/Kestovar_Hack.gba"),
                      std::vector<uint8_t>(working_->bytes, working_->bytes + RomImageSize));
        }
    }
    EXPECT_FALSE(FileExists("new/typo"));
    EXPECT_EQ(ReadFileBytes("plain"), (std::vector<uint8_t>{7}));
}

// With --force on a disk that fills up partway (files limited to 1 MiB), the
// earlier images stay whole and no temporary file is left.
TEST_F(MakeDemoImagesTest, OnAFullDiskKeepsTheEarlierImages)
{
    ASSERT_TRUE(std::filesystem::create_directory("images"));
    const std::vector<uint8_t> reference = testing_support::PatternBytes(RomImageSize, 1);
    const std::vector<uint8_t> working = testing_support::PatternBytes(RomImageSize, 2);
    WriteFileBytes("images/Kestovar.gba", reference);
    WriteFileBytes("images/Kestovar_Hack.gba", working);
    // ulimit -f counts 1024-byte blocks in bash and 512-byte ones in some
    // shells; either way far below one image.
    const std::string command = "trap '' XFSZ; ulimit -f 1024; exec \"" + std::string(MAKE_DEMO_IMAGES_PROGRAM) +
                                "\" --force images >stdout.txt 2>stderr.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::vector<uint8_t> message = ReadFileBytes("stderr.txt");
    const std::string stderrText(message.begin(), message.end());
    EXPECT_NE(stderrText.find("images/Kestovar.gba"), std::string::npos) << stderrText;
    EXPECT_EQ(ReadFileBytes("images/Kestovar.gba"), reference);
    EXPECT_EQ(ReadFileBytes("images/Kestovar_Hack.gba"), working);
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("images"))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"Kestovar.gba", "Kestovar_Hack.gba"}));
}

}  // namespace
