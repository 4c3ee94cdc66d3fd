// Saves of one file take turns: each holds the file's save lock from the
// look at the file before it writes to the move that replaces it, so that no
// save checks, writes or moves while another does. The lock is a lock file
// beside the file ("NAME.lock", its name after links are resolved), locked
// with the system's byte-range lock: LockFileEx in the Windows program (Wine
// passes such locks on to the system) and an open file description lock in
// the console tool on Linux, so that the two meet. It is removed when the
// save is done. A link, a folder or a pipe at the lock file's name is never
// followed, taken or removed: the save fails, saying which it is.
#pragma once

#include "platform/file_access.h"

#include <memory>
#include <string>

// How long a save waits for another save of the same file to finish before
// it fails, writing nothing.
constexpr unsigned SaveLockWaitMilliseconds = 5000;

// The reason a save gives when the wait ran out.
extern const char SaveLockBusyText[];

// The lock file of `target` (the file's full name): "NAME.lock", within
// the longest name a file may have.
std::string SaveLockNameFor(const std::string& target);

// The save lock of one file, held from construction to destruction.
class SaveLock {
public:
    // Waits up to SaveLockWaitMilliseconds for the lock of `target`.
    explicit SaveLock(const std::string& target, FileSystem& files = SystemFiles());
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    // Whether the lock is held; why not (SaveLockBusyText after the wait).
    const FileResult& Held() const { return held_; }

private:
    FileSystem& files_;
    std::string name_;
    std::unique_ptr<FileLock> lock_;
    FileResult held_;
};
