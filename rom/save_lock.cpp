#include "rom/save_lock.h"

#include "rom/file_handles.h"

const char SaveLockBusyText[] = "another program is saving this file (waited 5 seconds for it to finish)";
static_assert(SaveLockWaitMilliseconds == 5000, "SaveLockBusyText says how long a save waits");

// How long a waiting save sleeps between two tries.
static const DWORD RetryMilliseconds = 10;

std::string SaveLockNameFor(const std::string& target)
{
    return target + ".lock";
}

// The one byte every save locks; any byte would do, so long as all agree.
static OVERLAPPED LockedByte()
{
    OVERLAPPED at = {};
    return at;
}

// Whether `name` still leads to the file `file` has open. A save that was
// waiting for the lock may get it on a lock file the save before it has
// removed meanwhile; that lock holds nobody off.
static bool StillNamed(HANDLE file, const std::string& name)
{
    HANDLE now = OpenToLookAt(name.c_str());
    if (now == INVALID_HANDLE_VALUE)
        return false;
    const bool same = SameOpenFile(file, now);
    CloseHandle(now);
    return same;
}

// Whether the lock file could not be opened only because another save has
// it (Windows refuses to open a file being removed): then the save waits.
static bool HeldOffByAnotherSave(const std::string& name, DWORD error)
{
    if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION)
        return false;
    const DWORD attributes = GetFileAttributesUtf8(name.c_str());
    const DWORD lookError = GetLastError();
    SetLastError(error);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return lookError == ERROR_ACCESS_DENIED;
    return (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) == 0;
}

SaveLock::SaveLock(const std::string& target)
    : name_(SaveLockNameFor(target)), handle_(INVALID_HANDLE_VALUE), held_{false, std::string()}
{
    const DWORD start = GetTickCount();
    for (;;) {
        HANDLE file = CreateFileUtf8(name_.c_str(), GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, NULL);
        if (file == INVALID_HANDLE_VALUE) {
            if (!HeldOffByAnotherSave(name_, GetLastError())) {
                held_ = LastFileError();
                return;
            }
        } else {
            OVERLAPPED at = LockedByte();
            if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
                if (StillNamed(file, name_)) {
                    handle_ = file;
                    held_ = {true, std::string()};
                    return;
                }
                UnlockFileEx(file, 0, 1, 0, &at);
            } else if (GetLastError() != ERROR_LOCK_VIOLATION) {
                held_ = LastFileError();
                CloseHandle(file);
                return;
            }
            CloseHandle(file);
        }
        if (GetTickCount() - start >= SaveLockWaitMilliseconds) {
            held_ = {false, SaveLockBusyText};
            return;
        }
        Sleep(RetryMilliseconds);
    }
}

SaveLock::~SaveLock()
{
    if (handle_ == INVALID_HANDLE_VALUE)
        return;
    // Removed while still locked: a save that opened it meanwhile finds,
    // once it has the lock, that the name leads elsewhere, and tries again.
    DeleteFileUtf8(name_.c_str());
    OVERLAPPED at = LockedByte();
    UnlockFileEx(handle_, 0, 1, 0, &at);
    CloseHandle(handle_);
}
