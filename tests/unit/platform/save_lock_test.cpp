#include "platform/save_lock.h"

#include "tests/unit/support/test_support.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

using testing_support::FileExists;
using testing_support::PatternBytes;
using testing_support::WriteFileBytes;

// Locks of files in a fresh current folder. The POSIX layer's locks belong
// to the handle, so two locks of one process hold each other off as two
// programs' do.
class SaveLockTest : public ::testing::Test {
protected:
    testing_support::ScopedTempDir folder_;
};

TEST_F(SaveLockTest, TheLockFileIsThereOnlyWhileTheLockIsHeld)
{
    {
        SaveLock lock("image.gba");
        ASSERT_TRUE(lock.Held().ok) << lock.Held().reason;
        EXPECT_TRUE(FileExists(SaveLockNameFor("image.gba")));
    }
    EXPECT_FALSE(FileExists(SaveLockNameFor("image.gba")));
}

TEST_F(SaveLockTest, AStaleLockFileIsTakenAndRemoved)
{
    // Left by a save that was cut short: there, but locked by nobody.
    WriteFileBytes(SaveLockNameFor("image.gba"), PatternBytes(3, 1));
    {
        SaveLock lock("image.gba");
        EXPECT_TRUE(lock.Held().ok) << lock.Held().reason;
    }
    EXPECT_FALSE(FileExists(SaveLockNameFor("image.gba")));
}

TEST_F(SaveLockTest, ASecondLockWaitsForTheFirst)
{
    // The first lock in another process, which gives it back after a while.
    int ready[2];
    ASSERT_EQ(0, pipe(ready));
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        SaveLock first("image.gba");
        const char held = first.Held().ok ? 'y' : 'n';
        if (write(ready[1], &held, 1) != 1)
            _exit(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        _exit(0);
    }
    char held = 0;
    ASSERT_EQ(1, read(ready[0], &held, 1));
    close(ready[0]);
    close(ready[1]);
    ASSERT_EQ(held, 'y');
    SaveLock second("image.gba");
    int status = 0;
    ASSERT_EQ(holder, waitpid(holder, &status, 0));
    EXPECT_TRUE(second.Held().ok) << second.Held().reason;
    EXPECT_TRUE(FileExists(SaveLockNameFor("image.gba"))) << "the second lock's own file";
}

TEST_F(SaveLockTest, ALockHeldTooLongFailsTheWaitingSave)
{
    SaveLock first("image.gba");
    ASSERT_TRUE(first.Held().ok);
    SaveLock second("image.gba");
    EXPECT_FALSE(second.Held().ok);
    EXPECT_EQ(second.Held().reason, SaveLockBusyText);
    // Another file's lock is another lock.
    SaveLock other("other.gba");
    EXPECT_TRUE(other.Held().ok);
}

TEST_F(SaveLockTest, ALockFileThatCannotBeOneFailsAtOnce)
{
    ASSERT_EQ(0, mkdir(SaveLockNameFor("folder.gba").c_str(), 0755));
    SaveLock lock("folder.gba");
    EXPECT_FALSE(lock.Held().ok);
    EXPECT_NE(lock.Held().reason.find("is a folder"), std::string::npos) << lock.Held().reason;
    SaveLock missing("no-such-folder/image.gba");
    EXPECT_EQ(missing.Held().reason, "No such folder");
}

// What stands at the lock file's name on a real disk is refused, saying what
// it is, and left as it was: a link is never followed to create its target.
TEST_F(SaveLockTest, ALinkAFifoOrAFolderAtTheLockFileIsRefusedAndLeft)
{
    const std::string lockName = SaveLockNameFor("image.gba");
    struct {
        const char* what;
        void (*make)(const std::string& name);
        const char* says;
    } cases[] = {
        {"a link to nothing", [](const std::string& name) { ASSERT_EQ(0, symlink("target.txt", name.c_str())); },
         "is a symbolic link"},
        {"a FIFO", [](const std::string& name) { ASSERT_EQ(0, mkfifo(name.c_str(), 0644)); }, "is a FIFO"},
        {"a folder", [](const std::string& name) { ASSERT_EQ(0, mkdir(name.c_str(), 0755)); }, "is a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::ScopedTempDir folder;
        c.make(lockName);
        struct stat before;
        ASSERT_EQ(0, lstat(lockName.c_str(), &before));
        {
            SaveLock lock("image.gba");
            EXPECT_FALSE(lock.Held().ok);
            EXPECT_NE(lock.Held().reason.find("lock file " + lockName + " " + c.says), std::string::npos)
                << lock.Held().reason;
        }
        struct stat after;
        ASSERT_EQ(0, lstat(lockName.c_str(), &after)) << "left as it is";
        EXPECT_EQ(before.st_ino, after.st_ino);
        EXPECT_EQ(before.st_mode, after.st_mode);
        EXPECT_FALSE(FileExists("target.txt")) << "the link was followed";
    }
}

} // namespace
