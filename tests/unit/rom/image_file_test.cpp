#include "rom/image_file.h"

#include "tests/unit/support/test_support.h"

#include <cstring>
#include <sys/stat.h>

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

}  // namespace
