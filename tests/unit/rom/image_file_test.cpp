#include "rom/image_file.h"

#include "tests/unit/support/test_support.h"

#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testing_support::FileExists;
using testing_support::PatternBytes;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

class ImageFileTest : public testing_support::KestovarTest {};

TEST_F(ImageFileTest, ReadFailuresNameTheReason)
{
    ASSERT_EQ(0, mkdir("folder", 0755));
    struct {
        const char* path;
        const char* reason;
    } cases[] = {
        {"missing.gba", "No such file or directory"},
        {"no-such-folder/image.gba", "No such folder"},
        {"folder", "Permission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        WorkingImage.bytes[7] = 1;
        FileResult result = ReadImageFile(c.path, WorkingImage);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.reason, c.reason);
        EXPECT_EQ(WorkingImage.bytes[7], 0) << "a failed read leaves the image zero";
    }
}

TEST_F(ImageFileTest, ShortFileLeavesZerosAfterIt)
{
    std::vector<uint8_t> bytes = PatternBytes(1001, 4);
    WriteFileBytes("short.gba", bytes);
    std::memset(WorkingImage.bytes, 0xEE, RomImageSize);
    ASSERT_TRUE(ReadImageFile("short.gba", WorkingImage).ok);
    EXPECT_EQ(0, std::memcmp(WorkingImage.bytes, bytes.data(), bytes.size()));
    EXPECT_EQ(WorkingImage.bytes[1001], 0);
    EXPECT_EQ(WorkingImage.bytes[RomImageSize - 1], 0);
}

TEST_F(ImageFileTest, ReplaceFileContentsWritesExactlyTheBytes)
{
    WriteFileBytes("out.txt", PatternBytes(5000, 1));
    const char text[] = "one line\n";
    ASSERT_TRUE(ReplaceFileContents("out.txt", text, sizeof text - 1).ok);
    EXPECT_EQ(ReadFileBytes("out.txt"), std::vector<uint8_t>(text, text + sizeof text - 1));
    EXPECT_FALSE(FileExists(TemporaryNameFor("out.txt")));

    ASSERT_TRUE(ReplaceFileContents("new.txt", text, 0).ok) << "a missing file is created";
    EXPECT_TRUE(ReadFileBytes("new.txt").empty());
}

TEST_F(ImageFileTest, ReadOnlyOrFolderTargetIsNeverReplaced)
{
    std::vector<uint8_t> original = PatternBytes(100, 2);
    WriteFileBytes("locked.txt", original);
    chmod("locked.txt", 0444);
    ASSERT_EQ(0, mkdir("folder", 0755));
    struct {
        const char* path;
        const char* reason;
    } cases[] = {
        {"locked.txt", "The file is read-only"},
        {"folder", "It is a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        FileResult result = ReplaceFileContents(c.path, "x", 1);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.reason, c.reason);
        EXPECT_FALSE(FileExists(TemporaryNameFor(c.path)));
    }
    EXPECT_EQ(ReadFileBytes("locked.txt"), original);
}

TEST_F(ImageFileTest, WriteImageFileKeepsTheTailOfAnyFile)
{
    std::vector<uint8_t> original = PatternBytes(RomImageSize + 77, 6);
    WriteFileBytes("big.gba", original);
    std::memset(WorkingImage.bytes, 0x11, RomImageSize);
    ASSERT_TRUE(WriteImageFile("big.gba", WorkingImage).ok);
    std::vector<uint8_t> saved = ReadFileBytes("big.gba");
    ASSERT_EQ(saved.size(), original.size());
    EXPECT_EQ(saved[RomImageSize - 1], 0x11);
    EXPECT_TRUE(std::equal(saved.begin() + RomImageSize, saved.end(), original.begin() + RomImageSize));
}

TEST_F(ImageFileTest, ReplacedFileKeepsItsPermissionBitsAndLinks)
{
    ASSERT_EQ(0, mkdir("elsewhere", 0755));
    struct {
        const char* path;   // the name written to
        const char* target; // the file it leads to
        mode_t mode;
    } cases[] = {
        {"private.txt", "private.txt", 0600},
        {"group.txt", "group.txt", 0640},
        {"link.txt", "elsewhere/linked.txt", 0600},
        {"link-to-link.txt", "elsewhere/linked-twice.txt", 0604},
    };
    ASSERT_EQ(0, symlink("elsewhere/linked.txt", "link.txt"));
    ASSERT_EQ(0, symlink("linked-twice.txt", "elsewhere/hop.txt"));
    ASSERT_EQ(0, symlink("elsewhere/hop.txt", "link-to-link.txt"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        WriteFileBytes(c.target, PatternBytes(300, 1));
        chmod(c.target, c.mode);
        ASSERT_TRUE(ReplaceFileContents(c.path, "new", 3).ok);
        EXPECT_EQ(ReadFileBytes(c.target), (std::vector<uint8_t>{'n', 'e', 'w'}));
        struct stat info;
        ASSERT_EQ(0, lstat(c.target, &info));
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, c.mode);
        EXPECT_FALSE(FileExists(TemporaryNameFor(c.target)));
        ASSERT_EQ(0, lstat(c.path, &info));
        EXPECT_EQ(S_ISLNK(info.st_mode), std::string(c.path) != c.target) << "a link stays a link";
    }
}

TEST_F(ImageFileTest, SaveFailsWhenEveryTemporaryNameIsTaken)
{
    std::vector<uint8_t> original = PatternBytes(100, 2);
    WriteFileBytes("out.txt", original);
    for (int attempt = 0; attempt < 10; ++attempt)
        ASSERT_EQ(0, mkdir(TemporaryNameFor("out.txt", attempt).c_str(), 0755));
    FileResult result = ReplaceFileContents("out.txt", "x", 1);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.reason, "Every name for the temporary file is taken");
    EXPECT_EQ(ReadFileBytes("out.txt"), original);

    // One name freed: the save takes it and leaves the folders alone.
    ASSERT_EQ(0, rmdir(TemporaryNameFor("out.txt", 6).c_str()));
    ASSERT_TRUE(ReplaceFileContents("out.txt", "x", 1).ok);
    EXPECT_EQ(ReadFileBytes("out.txt"), std::vector<uint8_t>{'x'});
    EXPECT_FALSE(FileExists(TemporaryNameFor("out.txt", 6)));
}

}  // namespace
