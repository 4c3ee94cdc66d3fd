#include "platform/file_system.h"

#include "rom/image_file.h"
#include "tests/unit/support/test_support.h"

#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using testing_support::FileExists;
using testing_support::PatternBytes;
using testing_support::ReadFileBytes;
using testing_support::WorkingTempFileName;
using testing_support::WriteFileBytes;

// The system's own files, where the real system is the point: what Linux
// and Wine do with pipes, devices and links.
class PosixFilesTest : public testing_support::KestovarTest {
protected:
    void SetUp() override
    {
        KestovarTest::SetUp();
        // A read that blocked would hang the test for good: end it instead.
        alarm(20);
    }
    void TearDown() override
    {
        alarm(0);
        KestovarTest::TearDown();
    }
};

// Only regular files are read: a FIFO without a writer would block the
// program at start-up for good, a device would read on without end.
TEST_F(PosixFilesTest, SpecialFilesAreNotRead)
{
    ASSERT_EQ(0, mkfifo("fifo.gba", 0644));
    int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, "socket.gba");
    ASSERT_EQ(0, bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address));
    ASSERT_EQ(0, symlink("/dev/zero", "zero-link.gba"));
    for (const char* path : {"fifo.gba", "socket.gba", "/dev/zero", "/dev/null", "/dev/urandom", "zero-link.gba"}) {
        SCOPED_TRACE(path);
        WorkingImage.bytes[3] = 1;
        FileResult result = ReadImageFile(path, WorkingImage);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.reason, "It is not a regular file");
        EXPECT_EQ(WorkingImage.bytes[3], 0);
    }
    close(listener);
}

TEST_F(PosixFilesTest, FifoAsWorkingFileIsNotLoadedNorReplaced)
{
    WriteFileBytes(ReferenceFileName, PatternBytes(RomImageSize, 9));
    ASSERT_EQ(0, mkfifo(WorkingFileName, 0644));
    ImageLoadReport report = LoadImages();
    EXPECT_TRUE(report.referenceLoaded);
    EXPECT_FALSE(report.workingLoaded);
    EXPECT_FALSE(SaveWorkingImage());
    // Not read, so not asked about either: it is simply not replaced.
    EXPECT_EQ(SaveWorkingImageUnlessChanged(), SaveResult::Failed);

    FileResult result = ReplaceFileContents(WorkingFileName, "x", 1);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.reason, "It is not a regular file");
    struct stat info;
    ASSERT_EQ(0, lstat(WorkingFileName, &info));
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_FALSE(FileExists(WorkingTempFileName));
}

// Names as Wine takes them: opening follows a link, while a new file, a move
// and a remove act on the name itself, so no link can lead a save elsewhere.
TEST_F(PosixFilesTest, LinksAreFollowedOnlyToOpenAFile)
{
    FileSystem& files = SystemFiles();
    const std::vector<uint8_t> target = PatternBytes(100, 5);
    WriteFileBytes("target.gba", target);
    ASSERT_EQ(0, symlink("target.gba", "link.gba"));
    ASSERT_EQ(0, symlink("nothing.gba", "dangling.gba"));
    for (const char* name : {"link.gba", "dangling.gba", "target.gba"}) {
        SCOPED_TRACE(name);
        FileError error;
        EXPECT_EQ(files.CreateNew(name, &error), nullptr);
        EXPECT_EQ(error.problem, FileErrorKind::Exists);
    }
    EXPECT_FALSE(FileExists("nothing.gba"));
    EXPECT_EQ(files.FinalName("link.gba"), tempDir_.path() + "/target.gba");

    EXPECT_FALSE(files.Remove("dangling.gba"));
    WriteFileBytes("new.gba", {1, 2, 3});
    EXPECT_FALSE(files.Move("new.gba", "link.gba"));
    EXPECT_EQ(ReadFileBytes("link.gba"), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(ReadFileBytes("target.gba"), target);
    ASSERT_EQ(0, symlink("target.gba", "link2.gba"));
    EXPECT_FALSE(files.Remove("link2.gba"));
    EXPECT_EQ(ReadFileBytes("target.gba"), target);
}

// An 8 MiB image is read in place, not copied: the bytes are the file's.
TEST_F(PosixFilesTest, AWholeFileIsReadMapped)
{
    const std::vector<uint8_t> bytes = PatternBytes(RomImageSize, 6);
    WriteFileBytes("image.gba", bytes);
    FileBytes read;
    ASSERT_TRUE(ReadWholeFile("image.gba", RomImageSize, &read).ok);
    EXPECT_EQ(read.Copy(), bytes);
    EXPECT_EQ(read.Facts().size, RomImageSize);
    FileError error;
    std::unique_ptr<FileReader> reader = SystemFiles().OpenToRead("image.gba", &error);
    ASSERT_NE(reader, nullptr);
    EXPECT_NE(reader->Map(RomImageSize), nullptr);
}

}  // namespace
