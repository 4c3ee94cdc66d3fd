#include "platform/posix/win32_files.h"

#include "rom/image_file.h"
#include "tests/unit/support/test_support.h"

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

namespace {

using testing_support::FileExists;
using testing_support::PatternBytes;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

class FilesTest : public testing_support::KestovarTest {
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
        FaultyReadsLeft = -1;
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
        EXPECT_FALSE(WorkingImageHoldsFile());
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

}  // namespace
