// Saves of one file take turns: each holds the file's save lock from the
// look at the file before it writes to the move that replaces it, so that no
// save checks, writes or moves while another does. The lock is a lock file
// beside the file ("NAME.lock", its name after links are resolved), locked
// with LockFileEx by the Windows program (Wine passes such locks on to the
// system) and with the same call of the POSIX layer by the console tool on
// Linux, so that the two meet. It is removed when the save is done.
#pragma once

#include "rom/file_access.h"

#include <string>

// How long a save waits for another save of the same file to finish before
// it fails, writing nothing.
constexpr unsigned SaveLockWaitMilliseconds = 5000;

// The reason a save gives when the wait ran out.
extern const char SaveLockBusyText[];

// The lock file of `target` (the file's full name).
std::string SaveLockNameFor(const std::string& target);

// The save lock of one file, held from construction to destruction.
class SaveLock {
public:
    // Waits up to SaveLockWaitMilliseconds for the lock of `target`.
    explicit SaveLock(const std::string& target);
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    // Whether the lock is held; why not (SaveLockBusyText after the wait).
    const FileResult& Held() const { return held_; }

private:
    std::string name_;
    void* handle_;
    FileResult held_;
};
