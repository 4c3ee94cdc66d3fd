/*
 * Sets up files, folders, devices and links in memory and checks what the calls on their names
 * answer. One test follows names to what they lead to and then tries to create files where that
 * must fail; the other moves a file over a link and passes a lock from one holder to the next.
 */
#include "platform/memory_files.h"

#include "platform/file_access.h"
#include "tests/unit/support/test_support.h"

namespace {

using testing_support::PatternBytes;

// The files in memory answer as the system's do, so that a test on them
// says what the program does on a disk.
TEST(MemoryFilesTest, NamesLeadWhereTheSystemsWouldLead)
{
    MemoryFiles files;
    files.AddFile("file.bin", PatternBytes(1234, 1));
    files.AddFolder("folder");
    files.AddDevice("fifo");
    files.AddLink("link", "file.bin");
    files.AddLink("dangling", "nowhere");
    files.AddFile("folder/inner.bin", PatternBytes(3, 1));
    struct {
        const char* path;
        PathKind kind;
        int64_t size;
    } cases[] = {
        {"file.bin", PathKind::RegularFile, 1234}, {"link", PathKind::RegularFile, 1234},
        {"folder", PathKind::Folder, 0},           {"fifo", PathKind::OtherFile, 0},
        {"missing", PathKind::Missing, 0},         {"dangling", PathKind::Missing, 0},
        {"folder/inner.bin", PathKind::RegularFile, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The look follows links, so "link" gives the 1234 bytes of file.bin, and "dangling" is
        // `Missing` although the name itself is there.
        const PathInfo info = LookAtPath(c.path, files);
        EXPECT_EQ(info.kind, c.kind);
        EXPECT_EQ(info.size, c.size);
    }
    EXPECT_TRUE(SameFile("link", "file.bin", files));
    EXPECT_FALSE(SameFile("file.bin", "folder/inner.bin", files));
    EXPECT_EQ(FinalPathName("link", files), "file.bin");
    FileError error;
    // The same name looked `Missing` above, so that answer does not promise that a new file can be
    // made there.
    EXPECT_EQ(files.CreateNew("dangling", &error), nullptr) << "a link is a name taken";
    EXPECT_EQ(error.problem, FileErrorKind::Exists);
    EXPECT_EQ(files.CreateNew("no-folder/new.bin", &error), nullptr);
    EXPECT_EQ(error.problem, FileErrorKind::MissingFolder);
}

TEST(MemoryFilesTest, AMoveReplacesANameAndALockIsOneHoldersAtATime)
{
    MemoryFiles files;
    files.AddFile("target.bin", PatternBytes(10, 1));
    files.AddLink("link.bin", "target.bin");
    files.AddFile("new.bin", PatternBytes(5, 2));
    // A returned error counts as false when nothing went wrong, so `EXPECT_FALSE` stands for
    // success here and for the locks below.
    EXPECT_FALSE(files.Move("new.bin", "link.bin"));
    EXPECT_EQ(files.Bytes("link.bin"), PatternBytes(5, 2)) << "the link itself replaced";
    EXPECT_EQ(files.Bytes("target.bin"), PatternBytes(10, 1));

    FileError error;
    std::unique_ptr<FileLock> first = files.OpenLock("a.lock", &error);
    // Opening does not take the lock, so both opens succeed; only `TryLock` decides who holds it.
    std::unique_ptr<FileLock> second = files.OpenLock("a.lock", &error);
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(first->TryLock());
    EXPECT_EQ(second->TryLock().problem, FileErrorKind::LockHeld);
    // Destroying the holder's object lets the lock go.
    first.reset();
    EXPECT_FALSE(second->TryLock());
    EXPECT_TRUE(second->StillNamed());
    EXPECT_FALSE(files.Remove("a.lock"));
    // A lock can outlast its file's name. Another program could then make and lock a new file
    // there, so a holder has to ask.
    EXPECT_FALSE(second->StillNamed());
}

}  // namespace
