#include "platform/posix/win32_files.h"

#include "rom/image_file.h"
#include "tests/unit/support/test_support.h"
#include "win32/window_document.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// The file layer's reads go through here (the test program is linked with
// --wrap=read). Armed for one file, its reads return at most 1 MiB each, and
// after `FaultyReadsLeft` of them one read fails with EIO, as on a bad
// sector or a network share that drops after the file was opened.
static dev_t FaultyDevice;
static ino_t FaultyInode;
static int FaultyReadsLeft = -1; // -1: no fault armed
static const size_t FaultyReadLimit = 1 << 20;

extern "C" ssize_t __real_read(int fd, void* buffer, size_t count);

extern "C" ssize_t __wrap_read(int fd, void* buffer, size_t count)
{
    struct stat info;
    if (FaultyReadsLeft < 0 || fstat(fd, &info) != 0 || info.st_dev != FaultyDevice || info.st_ino != FaultyInode)
        return __real_read(fd, buffer, count);
    if (FaultyReadsLeft-- == 0) {
        errno = EIO;
        return -1;
    }
    return __real_read(fd, buffer, count < FaultyReadLimit ? count : FaultyReadLimit);
}

// Arms one read error in the reads of `path`, after `readsBefore` reads.
static void FailReadOf(const char* path, int readsBefore)
{
    struct stat info;
    ASSERT_EQ(0, stat(path, &info));
    FaultyDevice = info.st_dev;
    FaultyInode = info.st_ino;
    FaultyReadsLeft = readsBefore;
}

// The file layer's flushes go through here too (--wrap=fsync). Armed, the
// first flush runs `OnFlush` first: another program acting in the middle of
// a save, after its temporary file is written and before its move.
static void (*OnFlush)() = nullptr;

extern "C" int __real_fsync(int fd);

extern "C" int __wrap_fsync(int fd)
{
    void (*action)() = OnFlush;
    OnFlush = nullptr;
    if (action)
        action();
    return __real_fsync(fd);
}

namespace {

using testing_support::FileExists;
using testing_support::PatternBytes;
using testing_support::ReadFileBytes;
using testing_support::WorkingTempFileName;
using testing_support::WriteFileBytes;

class FilesTest : public testing_support::KestovarTest {
protected:
    void SetUp() override
    {
        KestovarTest::SetUp();
        ResetImages(); // the window's document as a fresh process has it
        // A read that blocked would hang the test for good: end it instead.
        alarm(20);
    }
    void TearDown() override
    {
        alarm(0);
        FaultyReadsLeft = -1;
        OnFlush = nullptr;
        KestovarTest::TearDown();
    }
};

TEST_F(FilesTest, ReadErrorAfterTheOpenFailsTheRead)
{
    WriteFileBytes("image.gba", PatternBytes(RomImageSize, 1));
    HANDLE file = CreateFileA("image.gba", GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              NULL);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD read = 99;
    FailReadOf("image.gba", 2);
    EXPECT_FALSE(ReadFile(file, WorkingImage.bytes, RomImageSize, &read, NULL));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_READ_FAULT));
    EXPECT_EQ(read, 2 * FaultyReadLimit) << "the count read tells how far the read came";
    EXPECT_TRUE(CloseHandle(file));
}

// A working file whose read fails at start-up is not what the image holds:
// the load reports it as not read, leaves the image zero, and SAVE FILE must
// not put that image in the file's place.
TEST_F(FilesTest, WorkingFileThatFailedToReadIsNeverReplaced)
{
    const std::vector<uint8_t> reference = PatternBytes(RomImageSize, 9);
    const std::vector<uint8_t> working = PatternBytes(RomImageSize, 3);
    WriteFileBytes(ReferenceFileName, reference);
    WriteFileBytes(WorkingFileName, working);
    struct {
        const char* what;
        int readsBefore;
    } cases[] = {
        {"the first read fails", 0},
        {"a read fails after 3 MiB", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetImages();
        FailReadOf(WorkingFileName, c.readsBefore);
        ImageLoadReport report = LoadImages();
        EXPECT_TRUE(report.referenceLoaded);
        EXPECT_EQ(0, std::memcmp(ReferenceImage.bytes, reference.data(), RomImageSize));
        EXPECT_FALSE(report.workingLoaded);
        EXPECT_EQ(WorkingImage.bytes[10], 0) << "a failed read leaves the image zero";

        FailReadOf(WorkingFileName, c.readsBefore);
        FileResult result = ReadImageFile(WorkingFileName, WorkingImage);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.reason, "Read error");

        FailReadOf(WorkingFileName, c.readsBefore);
        LoadImages();
        WorkingImage.bytes[0] = 0x55;
        EXPECT_FALSE(SaveWorkingImage());
        EXPECT_EQ(ReadFileBytes(WorkingFileName), working);
        EXPECT_FALSE(FileExists(WorkingTempFileName));
    }
}

// Only regular files open: a FIFO without a writer would block the program
// at start-up for good, a device would read on without end.
TEST_F(FilesTest, SpecialFilesDoNotOpen)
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

TEST_F(FilesTest, FifoAsWorkingFileIsNotLoadedNorReplaced)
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
// and a delete act on the name itself, so no link can lead a save elsewhere.
TEST_F(FilesTest, LinksAreFollowedOnlyToOpenAFile)
{
    const std::vector<uint8_t> target = PatternBytes(100, 5);
    WriteFileBytes("target.gba", target);
    ASSERT_EQ(0, symlink("target.gba", "link.gba"));
    ASSERT_EQ(0, symlink("nothing.gba", "dangling.gba"));
    for (const char* name : {"link.gba", "dangling.gba", "target.gba"}) {
        SCOPED_TRACE(name);
        HANDLE file = CreateFileA(name, GENERIC_WRITE, FILE_SHARE_READ, NULL, CREATE_NEW, 0, NULL);
        EXPECT_EQ(file, INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    }
    EXPECT_FALSE(FileExists("nothing.gba"));

    HANDLE file = CreateFileA("link.gba", GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    char name[4096];
    DWORD length = GetFinalPathNameByHandleA(file, name, sizeof name, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    EXPECT_EQ(std::string(name, length), tempDir_.path() + "/target.gba");
    EXPECT_EQ(GetFinalPathNameByHandleA(file, name, 4, 0), length + 1) << "the size needed";
    CloseHandle(file);

    EXPECT_TRUE(DeleteFileA("dangling.gba"));
    WriteFileBytes("new.gba", {1, 2, 3});
    EXPECT_TRUE(MoveFileExA("new.gba", "link.gba", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(ReadFileBytes("link.gba"), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(ReadFileBytes("target.gba"), target);
    ASSERT_EQ(0, symlink("target.gba", "link2.gba"));
    EXPECT_TRUE(DeleteFileA("link2.gba"));
    EXPECT_EQ(ReadFileBytes("target.gba"), target);
}

}  // namespace

namespace {

// Another program's write that lands while a checked save writes its
// temporary file: the look just before the move sees it, the save keeps
// away from the file and takes its temporary file back.
TEST_F(FilesTest, ChangeWhileACheckedSaveIsWrittenStopsItBeforeTheMove)
{
    WriteFileBytes(WorkingFileName, PatternBytes(RomImageSize, 3));
    FileState known;
    ASSERT_TRUE(ReadImageFile(WorkingFileName, WorkingImage, &known).ok);
    OnFlush = [] { WriteFileBytes(WorkingFileName, PatternBytes(RomImageSize + 1, 4)); };
    WorkingImage.bytes[0] ^= 1;
    FileChange change = FileChange::None;
    FileResult result = WriteImageFileIfUnchanged(WorkingFileName, WorkingImage, known, change);
    EXPECT_EQ(OnFlush, nullptr) << "the save flushed its temporary file";
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(change, FileChange::OtherSize);
    EXPECT_EQ(ReadFileBytes(WorkingFileName), PatternBytes(RomImageSize + 1, 4));
    EXPECT_FALSE(FileExists(WorkingTempFileName));
}

}  // namespace
