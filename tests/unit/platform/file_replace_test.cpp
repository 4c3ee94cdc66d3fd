/*
 * Checks how a file is replaced whole, mostly on files held in memory, where a fault can be armed
 * at an exact step. The fixture's `files_` is handed to the calls under test, so they act on that
 * store and its clock, and the tests then compare bytes and the list of names to find anything
 * lost or left behind. Tests that arm a fault for each case start it with a fresh store, so that
 * nothing carries over. The test of the longest names on disk leaves the store out and writes real
 * files, because there the system itself sets the limit.
 */
#include "platform/file_replace.h"

#include "platform/memory_files.h"
#include "platform/save_lock.h"
#include "rom/image_file.h"
#include "tests/unit/support/test_support.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using testing_support::PatternBytes;

// The faults a real disk gives now and then, on files in memory: each leaves
// the earlier file whole and no temporary file behind.
class FileReplaceTest : public ::testing::Test {
protected:
    MemoryFiles files_;
    // The two differ in size as well as in pattern, so a file cut short, or new bytes with an old
    // tail behind them, equals neither.
    const std::vector<uint8_t> earlier_ = PatternBytes(1000, 3);
    const std::vector<uint8_t> newer_ = PatternBytes(1200, 4);

    FileResult Replace() { return ReplaceFileContents("out.bin", newer_.data(), newer_.size(), files_); }
    void ExpectOnlyTheEarlierFile()
    {
        EXPECT_EQ(files_.Bytes("out.bin"), earlier_);
        // The whole list is compared, so a temporary or lock file left behind fails here whatever
        // its name is.
        EXPECT_EQ(files_.Names(), std::vector<std::string>{"out.bin"});
    }
};

TEST_F(FileReplaceTest, AFaultWhileWritingKeepsTheEarlierFile)
{
    struct {
        const char* what;
        // A plain function pointer: the lambdas can capture nothing and act only on the faults
        // handed to them.
        void (*arm)(MemoryFiles::Faults&);
        const char* reason;
    } cases[] = {
        {"a full disk", [](MemoryFiles::Faults& f) { f.diskRoom = 500; }, "No space left on the disk"},
        {"a disk with no room at all", [](MemoryFiles::Faults& f) { f.diskRoom = 0; }, "No space left on the disk"},
        {"a failing flush", [](MemoryFiles::Faults& f) { f.flushFails = true; }, "Write error"},
        {"a failing move", [](MemoryFiles::Faults& f) { f.moveFails = true; }, "Permission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the fault that the case before armed. The earlier file is added before `arm` runs,
        // so a full disk can only hit the save.
        files_ = MemoryFiles();
        files_.AddFile("out.bin", earlier_);
        // With room for 500 bytes the 1200 of `newer_` cannot fit; with 0 not even the first can.
        c.arm(files_.faults);
        const FileResult result = Replace();
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.reason, c.reason);
        ExpectOnlyTheEarlierFile();
    }
}

TEST_F(FileReplaceTest, AWriteReplacesTheFileWholeThroughALink)
{
    files_.AddFile("out.bin", earlier_);
    files_.AddLink("link.bin", "out.bin");
    // The save has to land on out.bin. A move onto link.bin would replace the link itself and
    // leave out.bin with its old bytes.
    ASSERT_TRUE(ReplaceFileContents("link.bin", newer_.data(), newer_.size(), files_).ok);
    EXPECT_EQ(files_.Bytes("out.bin"), newer_);
    EXPECT_EQ(files_.Names(), (std::vector<std::string>{"link.bin", "out.bin"})) << "the link stays";
}

TEST_F(FileReplaceTest, WhatMayNotBeReplacedIsLeftAlone)
{
    // The last argument marks the file read-only.
    files_.AddFile("read-only.bin", earlier_, true);
    files_.AddFolder("folder");
    files_.AddDevice("fifo");
    struct {
        const char* path;
        const char* reason;
    } cases[] = {
        {"read-only.bin", "The file is read-only"},
        {"folder", "It is a folder"},
        {"fifo", "It is not a regular file"},
        {"no-folder/out.bin", "No such folder"},
    };
    // The cases share one store: a refused save changes nothing, so the checks after the loop hold
    // for all of them together.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const FileResult result = ReplaceFileContents(c.path, newer_.data(), newer_.size(), files_);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.reason, c.reason);
    }
    EXPECT_EQ(files_.Bytes("read-only.bin"), earlier_);
    EXPECT_EQ(files_.Names(), (std::vector<std::string>{"fifo", "folder", "read-only.bin"}));
}

// The lock file's name holds something else: the save is refused, saying
// what, and nothing is written or followed.
TEST_F(FileReplaceTest, WhatStandsAtTheLockFileNameIsRefusedAndLeft)
{
    struct {
        // Gets the lock's name as an argument, since the lambdas capture nothing. `AddDevice` with
        // true makes a FIFO; without it the entry is reported only as not a regular file.
        void (*make)(MemoryFiles& files, const std::string& name);
        const char* says;
    } cases[] = {
        {[](MemoryFiles& f, const std::string& name) { f.AddLink(name, "target.txt"); }, "is a symbolic link"},
        {[](MemoryFiles& f, const std::string& name) { f.AddDevice(name, true); }, "is a FIFO"},
        {[](MemoryFiles& f, const std::string& name) { f.AddFolder(name); }, "is a folder"},
        {[](MemoryFiles& f, const std::string& name) { f.AddDevice(name); }, "is not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        files_ = MemoryFiles();
        files_.AddFile("out.bin", earlier_);
        c.make(files_, SaveLockNameFor("out.bin"));
        const FileResult result = Replace();
        EXPECT_FALSE(result.ok);
        // Searched for rather than compared, so the words around the kind are free to differ.
        EXPECT_NE(result.reason.find(c.says), std::string::npos) << result.reason;
        EXPECT_EQ(files_.Bytes("out.bin"), earlier_);
        // In the case of the link, a target.txt in this list would show that the lock file had
        // been made through the link.
        EXPECT_EQ(files_.Names(), (std::vector<std::string>{"out.bin", SaveLockNameFor("out.bin")}));
    }
}

// A file that is always the program's own replaces a link of its name by
// name; what the link pointed to is untouched.
TEST_F(FileReplaceTest, AWriteThatReplacesLinksNeverWritesThroughOne)
{
    files_.AddFile("outside.txt", earlier_);
    files_.AddLink("shot.png", "outside.txt");
    Replacement with;
    with.data = newer_.data();
    with.size = newer_.size();
    // Makes the save act on the name shot.png itself instead of on the file the link leads to.
    with.replaceLink = true;
    ASSERT_TRUE(ReplaceFile("shot.png", with, files_).ok);
    EXPECT_EQ(files_.Bytes("outside.txt"), earlier_);
    EXPECT_EQ(files_.Bytes("shot.png"), newer_);
    // Puts the link back where the save has just left a regular file, so that the same path can be
    // saved without `replaceLink`.
    files_.AddLink("shot.png", "outside.txt");
    ASSERT_TRUE(ReplaceFileContents("shot.png", newer_.data(), newer_.size(), files_).ok);
    EXPECT_EQ(files_.Bytes("outside.txt"), newer_) << "an ordinary write goes through the link";
}

// Names of every length near the limit: the temporary and lock names stay
// within it, differ for names that differ, and never split a letter.
TEST_F(FileReplaceTest, TemporaryAndLockNamesStayWithinTheLongestName)
{
    // `length` counts the last part of the path only: for 240 it is 236 letters and the 4 bytes of
    // ".gba", with the 7 bytes of "folder/" in front.
    for (size_t length = 240; length <= LongestFileName; ++length) {
        SCOPED_TRACE(length);
        const std::string name = "folder/" + std::string(length - 4, 'n') + ".gba";
        // Differs from `name` only at the very end, the part a plain cut would drop. Two files
        // whose side names came out equal would share one lock or one temporary file.
        const std::string other = "folder/" + std::string(length - 4, 'n') + ".GBA";
        // The second argument of `TemporaryNameFor` gives another temporary name for the same
        // file, here with 9 and below with 1.
        for (const std::string& side : {TemporaryNameFor(name.c_str()), TemporaryNameFor(name.c_str(), 9),
                                        SaveLockNameFor(name)}) {
            EXPECT_EQ(side.compare(0, 7, "folder/"), 0) << side;
            // The limit holds for one part of a path, so the 7 bytes of "folder/" are taken off.
            EXPECT_LE(side.size() - 7, LongestFileName) << side;
            EXPECT_NE(side, name);
        }
        EXPECT_NE(SaveLockNameFor(name), SaveLockNameFor(other));
        EXPECT_NE(TemporaryNameFor(name.c_str()), TemporaryNameFor(other.c_str()));
        EXPECT_NE(TemporaryNameFor(name.c_str()), TemporaryNameFor(name.c_str(), 1));
    }
    EXPECT_EQ(SaveLockNameFor("folder/hack.gba"), "folder/hack.gba.lock") << "a short name as it is";
    // 127 two-byte letters: the cut falls between letters.
    std::string letters;
    // Makes 254 bytes. With the 5 of ".lock" that would be 259, over the limit of 255, so the name
    // has to be shortened.
    for (int i = 0; i < 127; ++i)
        letters += "\xC3\xA9";
    const std::string lock = SaveLockNameFor(letters);
    EXPECT_LE(lock.size(), LongestFileName);
    const size_t mark = lock.find('~');
    ASSERT_NE(mark, std::string::npos);
    // Each letter takes two bytes, so a mark that follows whole letters stands at an even offset.
    // An odd one would mean that half a letter is left before it.
    EXPECT_EQ(mark % 2, 0u) << lock;
}

// On a real disk, where a longer name cannot be made: a file whose name is
// 249 to 255 bytes long saves, and leaves nothing beside it.
TEST(FileReplaceOnDiskTest, AFileWithANameUpToTheLongestSaves)
{
    const std::vector<uint8_t> earlier = PatternBytes(1000, 3);
    const std::vector<uint8_t> newer = PatternBytes(1200, 4);
    // Covers both sides of the point where ".lock" stops fitting: 249 + 5 is 254, still within
    // 255, while 251 + 5 is 256.
    for (size_t length = LongestFileName - 6; length <= LongestFileName; ++length) {
        SCOPED_TRACE(length);
        testing_support::ScopedTempDir folder;
        const std::string name = std::string(length - 4, 'n') + ".gba";
        testing_support::WriteFileBytes(name, earlier);
        // Without a store as its last argument the call works on the real disk.
        const FileResult result = ReplaceFileContents(name.c_str(), newer.data(), newer.size());
        ASSERT_TRUE(result.ok) << result.reason;
        EXPECT_EQ(testing_support::ReadFileBytes(name), newer);
        EXPECT_FALSE(testing_support::FileExists(SaveLockNameFor(name)));
        EXPECT_FALSE(testing_support::FileExists(TemporaryNameFor(name.c_str())));
    }
}

// Another program's save holds the lock: this one waits its 5 seconds (on
// the memory's own clock) and writes nothing.
TEST_F(FileReplaceTest, ALockHeldByAnotherProgramFailsTheSave)
{
    files_.AddFile("out.bin", earlier_);
    files_.AddFile(SaveLockNameFor("out.bin"), {});
    // The file added above only gives the lock its name; this entry is what makes it held.
    files_.faults.lockedByOthers.insert(SaveLockNameFor("out.bin"));
    const FileResult result = Replace();
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.reason, SaveLockBusyText);
    // A lower bound: it shows that the save did not give up early and leaves the pace of its tries
    // open.
    EXPECT_GE(files_.Milliseconds(), SaveLockWaitMilliseconds);
    EXPECT_EQ(files_.Bytes("out.bin"), earlier_);
    EXPECT_EQ(files_.Names(), (std::vector<std::string>{"out.bin", "out.bin.lock"})) << "another's lock file stays";
}

TEST_F(FileReplaceTest, AReadThatFailsOrComesBackShortFailsTheRead)
{
    const std::vector<uint8_t> image = PatternBytes(RomImageSize, 1);
    struct {
        const char* what;
        // True arms `readFails`, false arms `readShort`; both use `readBefore` as the count of
        // bytes that still read well.
        bool fails;
        size_t before;
        const char* reason;
    } cases[] = {
        {"the first read fails", true, 0, "Read error"},
        {"a read fails after 3 MiB", true, 3 << 20, "Read error"},
        {"the file ends after 3 MiB", false, 3 << 20, "The file could not be read whole"},
    };
    // On the heap, because a whole image as a local variable could overflow the stack.
    const auto readImage = std::make_unique<RomImage>();
    RomImage& read = *readImage;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        files_ = MemoryFiles();
        files_.AddFile("image.gba", image);
        (c.fails ? files_.faults.readFails : files_.faults.readShort) = "image.gba";
        files_.faults.readBefore = c.before;
        // Set before the read, so the zero checked below must come from the failed read and not
        // from a new image.
        read.bytes[10] = 1;
        FileState state;
        const FileResult result = ReadImageFile("image.gba", read, &state, UINT64_MAX - 1, files_);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.reason, c.reason);
        EXPECT_EQ(read.bytes[10], 0) << "a failed read leaves the image zero";
        EXPECT_FALSE(state.present);
        FileBytes bytes;
        // The fault is still armed for this second reader. It has to give the same reason and hand
        // back no part of the file, even when 3 MiB had been read.
        EXPECT_EQ(ReadWholeFile("image.gba", RomImageSize, &bytes, nullptr, files_).reason, c.reason);
        EXPECT_TRUE(bytes.empty());
    }
}

// Another program's write that lands while a checked save writes its
// temporary file: the look just before the move sees it, the save keeps
// away from the file and takes its temporary file back.
TEST_F(FileReplaceTest, ChangeWhileACheckedSaveIsWrittenStopsItBeforeTheMove)
{
    files_.AddFile("image.gba", PatternBytes(RomImageSize, 3));
    FileState known;
    const auto held = std::make_unique<RomImage>();
    RomImage& image = *held;
    ASSERT_TRUE(ReadImageFile("image.gba", image, &known, UINT64_MAX - 1, files_).ok);
    // The other program's file is one byte longer than the known one, so its size alone gives the
    // change away and the answer is `OtherSize`.
    files_.faults.duringFlush = [](MemoryFiles& files) { files.AddFile("image.gba", PatternBytes(RomImageSize + 1, 4)); };
    image.bytes[0] ^= 1;
    FileChange change = FileChange::None;
    const FileResult result = WriteImageFileIfUnchanged("image.gba", image, known, change, files_);
    // The hook is null again once it has run, so the change did come in the middle of the save.
    EXPECT_EQ(files_.faults.duringFlush, nullptr) << "the save flushed its temporary file";
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(change, FileChange::OtherSize);
    EXPECT_EQ(files_.Bytes("image.gba"), PatternBytes(RomImageSize + 1, 4));
    EXPECT_EQ(files_.Names(), std::vector<std::string>{"image.gba"});
}

TEST_F(FileReplaceTest, AnImageSavedKeepsTheBytesBeyondIt)
{
    std::vector<uint8_t> big = PatternBytes(RomImageSize + 5000, 7);
    files_.AddFile("big.gba", big);
    const auto held = std::make_unique<RomImage>();
    RomImage& image = *held;
    ASSERT_TRUE(ReadImageFile("big.gba", image, nullptr, UINT64_MAX - 1, files_).ok);
    image.bytes[1] ^= 0xFF;
    // The expected bytes get the same change as the image; the rest, with the 5000 bytes of the
    // tail, must stay as it was.
    big[1] ^= 0xFF;
    FileState written;
    // The image holds only the first `RomImageSize` bytes, so the save has to take the tail from
    // the file it replaces.
    ASSERT_TRUE(WriteImageFile("big.gba", image, &written, files_).ok);
    EXPECT_EQ(files_.Bytes("big.gba"), big);
    // The state handed back describes the whole file, tail included, and not only the part the
    // image holds.
    EXPECT_EQ(written.size, RomImageSize + 5000);
}

}  // namespace
