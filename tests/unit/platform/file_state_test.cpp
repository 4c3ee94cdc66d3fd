/*
 * Checks how a change made to an image file by another program is noticed, on real files in a
 * temporary current folder. Reading a file leaves a `FileState` with its size, write time and
 * checksum, and a later look compares the file with that state: size first, then time, then
 * content. A checked write makes the same comparison before it replaces anything and brings the
 * state up to date when it succeeds. Expected values come from `stat` and zlib, apart from the
 * code under test.
 */
#include "platform/file_state.h"

#include "rom/image_file.h"
#include "rom/rom_image.h"
#include "tests/unit/support/test_support.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace {

using testing_support::FileExists;
using testing_support::PatternBytes;
using testing_support::ReadFileBytes;
using testing_support::ShiftWriteTime;
using testing_support::WorkingTempFileName;
using testing_support::WriteInPlaceKeepingTime;
using testing_support::WriteFileBytes;

const char ImagePath[] = "image.gba";

// Sets the last write time of `path` to that of `from`, as `touch -r` does.
void CopyWriteTime(const char* from, const char* path)
{
    // A failed ASSERT leaves only this helper; the test that called it is marked as failed but
    // goes on.
    struct stat info;
    ASSERT_EQ(0, stat(from, &info));
    // `utimensat` takes the access time first and the write time second. Both keep their
    // nanoseconds, since a time rounded to seconds would count as another time.
    struct timespec times[2] = {info.st_atim, info.st_mtim};
    ASSERT_EQ(0, utimensat(AT_FDCWD, path, times, 0));
}

uint32_t ZlibCrc(const std::vector<uint8_t>& bytes)
{
    // A CRC-32 starts from 0 here, and an empty vector gives that 0 back, even if its `data()` is
    // null.
    return static_cast<uint32_t>(crc32(0L, bytes.data(), static_cast<uInt>(bytes.size())));
}

// Image files in a temporary current folder, read into and written from the
// test's own images.
class FileStateTest : public testing_support::ImagePairTest {
protected:
    testing_support::ScopedTempDir tempDir_;
};

TEST_F(FileStateTest, ReadingRemembersSizeTimeAndTheChecksumOfTheWholeFile)
{
    struct {
        const char* what;
        size_t size;
    } cases[] = {
        {"empty", 0},
        {"shorter than an image", 1001},
        {"a 16 MiB cartridge with its tail", 2 * static_cast<size_t>(RomImageSize) + 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bytes = PatternBytes(c.size, 6);
        WriteFileBytes(ImagePath, bytes);
        FileState state;
        ASSERT_TRUE(ReadImageFile(ImagePath, working_, &state).ok);
        EXPECT_TRUE(state.present);
        EXPECT_EQ(state.size, static_cast<int64_t>(c.size));
        // The checksum covers more than the image can hold: in the last case the file has 2 *
        // `RomImageSize` + 5 bytes, and all of them count.
        EXPECT_EQ(state.checksum, ZlibCrc(bytes));
        struct stat info;
        ASSERT_EQ(0, stat(ImagePath, &info));
        // FILETIME: 100 ns steps since 1601.
        const uint64_t expectedTime = (static_cast<uint64_t>(info.st_mtim.tv_sec) + 11644473600ull) * 10000000ull +
                                      static_cast<uint64_t>(info.st_mtim.tv_nsec) / 100;
        // The start of 1970 comes out as 116444736000000000. Nanoseconds lose their last two
        // digits, so 1234 ns adds 12 steps.
        EXPECT_EQ(state.writeTime, expectedTime);

        FileState again;
        // Takes the state without filling an image; it must agree with the one that came from
        // reading the image.
        ASSERT_TRUE(ReadFileState(ImagePath, &again).ok);
        EXPECT_EQ(CompareFileStates(state, again), FileChange::None);
    }
}

TEST_F(FileStateTest, EachChangeByAnotherProgramIsSeen)
{
    // The 4096 bytes beyond the image give the case that changes byte `RomImageSize` + 100 a tail
    // to write in.
    const std::vector<uint8_t> original = PatternBytes(RomImageSize + 4096, 3);
    struct Case {
        const char* what;
        // `std::function` rather than a plain pointer, because some of the changes capture
        // `original` by reference.
        std::function<void()> change;
        FileChange expected;
    } cases[] = {
        {"nothing done", [] {}, FileChange::None},
        {"rewritten with the same bytes and time", [&] {
             // Another file ends up behind the name, but its size, time and bytes agree with the
             // state, so it does not count as a change.
             WriteFileBytes("copy.gba", original);
             CopyWriteTime(ImagePath, "copy.gba");
             ASSERT_EQ(0, rename("copy.gba", ImagePath));
         }, FileChange::None},
        {"one byte longer", [&] {
             std::vector<uint8_t> longer = original;
             longer.push_back(0);
             WriteFileBytes(ImagePath, longer);
         }, FileChange::OtherSize},
        {"same bytes, later write time", [] { ShiftWriteTime(ImagePath, 2); }, FileChange::OtherTime},
        {"same bytes, earlier write time", [] { ShiftWriteTime(ImagePath, -2); }, FileChange::OtherTime},
        {"one byte changed in place, time put back",
         [] { WriteInPlaceKeepingTime(ImagePath, 0x94460, {0x2A}); }, FileChange::OtherContent},
        {"a byte of the tail changed in place, time put back",
         [] { WriteInPlaceKeepingTime(ImagePath, RomImageSize + 100, {0xEE}); }, FileChange::OtherContent},
        {"replaced through a move, as kestovar-cli writes", [&] {
             // Both the content and the time differ here. The time is compared first, so the
             // answer is `OtherTime`.
             std::vector<uint8_t> theirs = original;
             theirs[0x94460] ^= 0xFF;
             WriteFileBytes("theirs.gba.saving", theirs);
             ShiftWriteTime("theirs.gba.saving", 1);
             ASSERT_EQ(0, rename("theirs.gba.saving", ImagePath));
         }, FileChange::OtherTime},
        {"replaced through a move by a file of the same size and time", [&] {
             // With size and time equal, only the checksum can tell this file from the one that
             // was read.
             std::vector<uint8_t> theirs = original;
             theirs[5] ^= 1;
             WriteFileBytes("theirs.gba.saving", theirs);
             CopyWriteTime(ImagePath, "theirs.gba.saving");
             ASSERT_EQ(0, rename("theirs.gba.saving", ImagePath));
         }, FileChange::OtherContent},
        {"removed", [] { ASSERT_EQ(0, unlink(ImagePath)); }, FileChange::Gone},
        {"a folder in its place", [] {
             // The file must go before a folder can take its name. A name that is there but cannot
             // be read is `Unreadable`, not `Gone`.
             ASSERT_EQ(0, unlink(ImagePath));
             ASSERT_EQ(0, mkdir(ImagePath, 0755));
         }, FileChange::Unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears away a folder that a case may have left, which would keep the file from being
        // written. On a file or a missing name it fails and changes nothing, so its result is
        // ignored.
        rmdir(ImagePath);
        WriteFileBytes(ImagePath, original);
        FileState read;
        ASSERT_TRUE(ReadImageFile(ImagePath, working_, &read).ok);
        c.change();
        EXPECT_EQ(FileChangeSince(ImagePath, read), c.expected);
    }
}

TEST_F(FileStateTest, AFileThatWasMissingIsSeenWhenItAppears)
{
    FileState read;
    EXPECT_FALSE(ReadImageFile(ImagePath, working_, &read).ok);
    // The failed read still fills in a state that can be compared: missing then and missing now is
    // no change.
    EXPECT_FALSE(read.present);
    EXPECT_EQ(FileChangeSince(ImagePath, read), FileChange::None);
    WriteFileBytes(ImagePath, {1});
    EXPECT_EQ(FileChangeSince(ImagePath, read), FileChange::Appeared);
}

TEST_F(FileStateTest, CheckedWriteRefusesAChangedFileAndWritesNothing)
{
    const std::vector<uint8_t> original = PatternBytes(RomImageSize, 1);
    // The same size as the original, so the size cannot give the change away.
    const std::vector<uint8_t> theirs = PatternBytes(RomImageSize, 2);
    WriteFileBytes(ImagePath, original);
    FileState known;
    ASSERT_TRUE(ReadImageFile(ImagePath, working_, &known).ok);
    const FileState before = known;
    WriteFileBytes(ImagePath, theirs);
    // Moves the time by hand, as two writes close together could get the same one from the file
    // system.
    ShiftWriteTime(ImagePath, 3);

    working_.bytes[0] ^= 1;
    FileChange change = FileChange::None;
    FileResult result = WriteImageFileIfUnchanged(ImagePath, working_, known, change);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(change, FileChange::OtherTime);
    EXPECT_EQ(result.reason, "was changed by another program since it was read");
    EXPECT_EQ(ReadFileBytes(ImagePath), theirs);
    EXPECT_FALSE(FileExists(TemporaryNameFor(ImagePath)));
    // A refused write must not take over the other program's state, or the next save would find no
    // change and overwrite its file.
    EXPECT_EQ(CompareFileStates(known, before), FileChange::None) << "the remembered state stays";

    // Unchanged since the state was taken: the write goes on, and what it
    // wrote is remembered, so the next checked write goes on too.
    ASSERT_TRUE(ReadFileState(ImagePath, &known).ok);
    ASSERT_TRUE(WriteImageFileIfUnchanged(ImagePath, working_, known, change).ok);
    EXPECT_EQ(change, FileChange::None);
    std::vector<uint8_t> saved = ReadFileBytes(ImagePath);
    EXPECT_EQ(0, std::memcmp(saved.data(), working_.bytes, RomImageSize));
    EXPECT_EQ(known.checksum, ZlibCrc(saved));
    EXPECT_EQ(FileChangeSince(ImagePath, known), FileChange::None);
    working_.bytes[0] ^= 1;
    // Succeeds only because the write before it updated `known`; the state read earlier no longer
    // fits the file.
    EXPECT_TRUE(WriteImageFileIfUnchanged(ImagePath, working_, known, change).ok);
}

}  // namespace
