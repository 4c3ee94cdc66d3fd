#include "platform/file_system.h"

#include "rom/image_file.h"
#include "tests/unit/support/test_support.h"

#include <cstring>
#include <fcntl.h>
#include <memory>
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
    const auto image = std::make_unique<RomImage>();
    for (const char* path : {"fifo.gba", "socket.gba", "/dev/zero", "/dev/null", "/dev/urandom", "zero-link.gba"}) {
        SCOPED_TRACE(path);
        image->bytes[3] = 1;
        FileResult result = ReadImageFile(path, *image);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.reason, "It is not a regular file");
        EXPECT_EQ(image->bytes[3], 0);
    }
    close(listener);
}

// A FIFO is never replaced by a save's move: the program that reads it
// would wait on a file that is no longer there.
TEST_F(PosixFilesTest, FifoIsNeverReplaced)
{
    ASSERT_EQ(0, mkfifo(WorkingFileName, 0644));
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

// Files replaced whole, on the system's files: what POSIX keeps of the
// replaced file (its permission bits, its owner, the links to it).
TEST_F(PosixFilesTest, ReplaceFileContentsWritesExactlyTheBytes)
{
    WriteFileBytes("out.txt", PatternBytes(5000, 1));
    const char text[] = "one line\n";
    ASSERT_TRUE(ReplaceFileContents("out.txt", text, sizeof text - 1).ok);
    EXPECT_EQ(ReadFileBytes("out.txt"), std::vector<uint8_t>(text, text + sizeof text - 1));
    EXPECT_FALSE(FileExists(TemporaryNameFor("out.txt")));

    ASSERT_TRUE(ReplaceFileContents("new.txt", text, 0).ok) << "a missing file is created";
    EXPECT_TRUE(ReadFileBytes("new.txt").empty());
}

TEST_F(PosixFilesTest, ReadOnlyOrFolderTargetIsNeverReplaced)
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

TEST_F(PosixFilesTest, ReplacedFileKeepsItsPermissionBitsAndLinks)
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

TEST_F(PosixFilesTest, ReplacedFileKeepsItsOwner)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another owner";
    WriteFileBytes("theirs.txt", PatternBytes(300, 1));
    ASSERT_EQ(0, chown("theirs.txt", 1234, 5678));
    chmod("theirs.txt", 0640);
    ASSERT_TRUE(ReplaceFileContents("theirs.txt", "new", 3).ok);
    struct stat info;
    ASSERT_EQ(0, stat("theirs.txt", &info));
    EXPECT_EQ(info.st_uid, 1234u);
    EXPECT_EQ(info.st_gid, 5678u);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(PosixFilesTest, SaveFailsWhenEveryTemporaryNameIsTaken)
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
