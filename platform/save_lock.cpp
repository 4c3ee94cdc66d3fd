#include "platform/save_lock.h"

const char SaveLockBusyText[] = "another program is saving this file (waited 5 seconds for it to finish)";
static_assert(SaveLockWaitMilliseconds == 5000, "SaveLockBusyText says how long a save waits");

// How long a waiting save sleeps between two tries.
static const uint32_t RetryMilliseconds = 10;

std::string SaveLockNameFor(const std::string& target)
{
    return NameBeside(target, ".lock");
}

// Why the lock file `name` could not be opened; what stands at its name
// (a link, a folder, a pipe) said as such, and left as it is.
static FileResult LockFileRefused(const std::string& name, const FileError& error)
{
    FileResult result = FailedWith(error);
    const char* what = error.problem == FileErrorKind::Link     ? "a symbolic link"
                       : error.problem == FileErrorKind::Fifo   ? "a FIFO (a named pipe)"
                       : error.problem == FileErrorKind::Folder ? "a folder"
                       : error.problem == FileErrorKind::NotRegular ? "not a regular file"
                                                                    : nullptr;
    if (what != nullptr)
        result.reason = "Its lock file " + name + " is " + what + ", which a save never follows or replaces: "
                        "left as it is";
    return result;
}

SaveLock::SaveLock(const std::string& target, FileSystem& files)
    : files_(files), name_(SaveLockNameFor(target)), held_{false, std::string()}
{
    const uint32_t start = files_.Milliseconds();
    for (;;) {
        FileError error;
        std::unique_ptr<FileLock> lock = files_.OpenLock(name_, &error);
        if (lock) {
            error = lock->TryLock();
            // A save that was waiting may get the lock of a lock file the
            // save before it has removed meanwhile: that lock holds nobody
            // off, and it tries again.
            if (!error && lock->StillNamed()) {
                lock_ = std::move(lock);
                held_ = {true, std::string()};
                return;
            }
        }
        // Another save holds the lock, or (on Windows) is removing its file.
        if (error && error.problem != FileErrorKind::LockHeld && error.problem != FileErrorKind::InUse) {
            held_ = LockFileRefused(name_, error);
            return;
        }
        lock.reset();
        if (files_.Milliseconds() - start >= SaveLockWaitMilliseconds) {
            held_ = {false, SaveLockBusyText};
            return;
        }
        files_.Sleep(RetryMilliseconds);
    }
}

SaveLock::~SaveLock()
{
    if (!lock_)
        return;
    // Removed while still locked: a save that opened it meanwhile finds,
    // once it has the lock, that the name leads elsewhere, and tries again.
    files_.Remove(name_);
    lock_.reset();
}
