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
    EXPECT_EQ(lock.Held().reason, "Permission denied");
    EXPECT_NE(lock.Held().reason, SaveLockBusyText);
    SaveLock missing("no-such-folder/image.gba");
    EXPECT_EQ(missing.Held().reason, "No such folder");
}

} // namespace
