// The Win32 file calls over POSIX. Windows rules
// that the program's save relies on are kept even when running as root: a
// file whose write bits are all clear carries the read-only attribute, and
// Windows refuses to open it for writing, to replace it or to delete it.
// Only regular files and folders are files here: a FIFO, a device or a socket
// does not open, so that no read can block or run on without end.
// Names are taken as Wine takes them: a symbolic link is followed when a file
// is opened, and a move or a delete acts on the link itself.
#include "platform/posix/win32_files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

// The error of the last failed call, as GetLastError reports it.
static DWORD LastError = ERROR_SUCCESS;

// Open files: slot i holds the descriptor of handle FirstHandle + i, or -1.
static const int MaxOpenFiles = 64;
static int OpenFiles[MaxOpenFiles] = {
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
};
static const intptr_t FirstHandle = 0x1000;

static DWORD ErrorFromErrno(int error)
{
    switch (error) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_FILE_EXISTS;
    case ENOSPC:
    case EFBIG:
    case EDQUOT: return ERROR_DISK_FULL;
    case EBADF: return ERROR_INVALID_HANDLE;
    case ENXIO:
    case ENODEV: return ERROR_OPEN_FAILED;
    default: return ERROR_WRITE_FAULT;
    }
}

static BOOL Fail(DWORD error)
{
    LastError = error;
    return FALSE;
}

// The slot of an open file's handle, or -1 for a handle that is no open file.
static int SlotOf(HANDLE handle)
{
    intptr_t slot = reinterpret_cast<intptr_t>(handle) - FirstHandle;
    if (slot < 0 || slot >= MaxOpenFiles || OpenFiles[slot] == -1)
        return -1;
    return static_cast<int>(slot);
}

static int DescriptorOf(HANDLE handle)
{
    int slot = SlotOf(handle);
    return slot < 0 ? -1 : OpenFiles[slot];
}

// Windows tells a missing folder (ERROR_PATH_NOT_FOUND) from a missing file.
static bool FolderOfExists(const char* path)
{
    std::string name(path);
    std::string::size_type slash = name.rfind('/');
    if (slash == std::string::npos)
        return true;
    struct stat info;
    return stat(name.substr(0, slash + 1).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

static bool IsReadOnly(const struct stat& info)
{
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

HANDLE WINAPI CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD /*dwShareMode*/,
                          LPSECURITY_ATTRIBUTES /*lpSecurityAttributes*/, DWORD dwCreationDisposition,
                          DWORD dwFlagsAndAttributes, HANDLE /*hTemplateFile*/)
{
    int slot = 0;
    while (slot < MaxOpenFiles && OpenFiles[slot] != -1)
        ++slot;
    if (slot == MaxOpenFiles || lpFileName == NULL) {
        Fail(slot == MaxOpenFiles ? ERROR_NOT_ENOUGH_MEMORY : ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }

    bool wantsWrite = (dwDesiredAccess & GENERIC_WRITE) != 0;
    bool wantsRead = (dwDesiredAccess & GENERIC_READ) != 0;
    struct stat info;
    // A new file is new whatever holds the name: a link, even one that
    // points nowhere, a folder or a read-only file.
    if (dwCreationDisposition == CREATE_NEW && lstat(lpFileName, &info) == 0) {
        Fail(ERROR_FILE_EXISTS);
        return INVALID_HANDLE_VALUE;
    }
    bool exists = stat(lpFileName, &info) == 0;
    if (exists && S_ISDIR(info.st_mode)) {
        Fail(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    if (exists && wantsWrite && IsReadOnly(info)) {
        Fail(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }

    int flags = wantsRead && wantsWrite ? O_RDWR : wantsWrite ? O_WRONLY : O_RDONLY;
    switch (dwCreationDisposition) {
    case CREATE_NEW: flags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: flags |= O_CREAT | O_TRUNC; break;
    case OPEN_ALWAYS: flags |= O_CREAT; break;
    case TRUNCATE_EXISTING: flags |= O_TRUNC; break;
    case OPEN_EXISTING: break;
    default:
        Fail(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    mode_t mode = (dwFlagsAndAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    // Opened without waiting, so that a FIFO with no writer cannot hold the
    // program up; it is then refused as no regular file.
    int fd = open(lpFileName, flags | O_CLOEXEC | O_NONBLOCK, mode);
    if (fd < 0) {
        Fail(errno == ENOENT && !FolderOfExists(lpFileName) ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
        return INVALID_HANDLE_VALUE;
    }
    struct stat opened;
    if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) ||
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        close(fd);
        Fail(ERROR_OPEN_FAILED);
        return INVALID_HANDLE_VALUE;
    }
    OpenFiles[slot] = fd;
    LastError = exists && (dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == OPEN_ALWAYS)
                    ? ERROR_ALREADY_EXISTS
                    : ERROR_SUCCESS;
    return reinterpret_cast<HANDLE>(FirstHandle + slot);
}

BOOL WINAPI ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
                     LPOVERLAPPED /*lpOverlapped*/)
{
    if (lpNumberOfBytesRead)
        *lpNumberOfBytesRead = 0;
    int fd = DescriptorOf(hFile);
    if (fd < 0)
        return Fail(ERROR_INVALID_HANDLE);
    char* out = static_cast<char*>(lpBuffer);
    DWORD done = 0;
    while (done < nNumberOfBytesToRead) {
        ssize_t got = read(fd, out + done, nNumberOfBytesToRead - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Fail(ERROR_READ_FAULT);
        if (got == 0)
            break;
        done += static_cast<DWORD>(got);
        if (lpNumberOfBytesRead)
            *lpNumberOfBytesRead = done;
    }
    return TRUE;
}

BOOL WINAPI WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
                      LPDWORD lpNumberOfBytesWritten, LPOVERLAPPED /*lpOverlapped*/)
{
    if (lpNumberOfBytesWritten)
        *lpNumberOfBytesWritten = 0;
    int fd = DescriptorOf(hFile);
    if (fd < 0)
        return Fail(ERROR_INVALID_HANDLE);
    const char* in = static_cast<const char*>(lpBuffer);
    DWORD done = 0;
    while (done < nNumberOfBytesToWrite) {
        ssize_t put = write(fd, in + done, nNumberOfBytesToWrite - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return Fail(put < 0 ? ErrorFromErrno(errno) : ERROR_DISK_FULL);
        done += static_cast<DWORD>(put);
        if (lpNumberOfBytesWritten)
            *lpNumberOfBytesWritten = done;
    }
    return TRUE;
}

BOOL WINAPI CloseHandle(HANDLE hObject)
{
    int slot = SlotOf(hObject);
    if (slot < 0)
        return Fail(ERROR_INVALID_HANDLE);
    int fd = OpenFiles[slot];
    OpenFiles[slot] = -1;
    return close(fd) == 0 ? TRUE : Fail(ErrorFromErrno(errno));
}

BOOL WINAPI FlushFileBuffers(HANDLE hFile)
{
    int fd = DescriptorOf(hFile);
    if (fd < 0)
        return Fail(ERROR_INVALID_HANDLE);
    return fsync(fd) == 0 ? TRUE : Fail(ErrorFromErrno(errno));
}

static bool Seek(HANDLE hFile, LONGLONG distance, DWORD method, LONGLONG* position)
{
    int fd = DescriptorOf(hFile);
    if (fd < 0)
        return Fail(ERROR_INVALID_HANDLE);
    int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR : SEEK_END;
    off_t result = lseek(fd, static_cast<off_t>(distance), whence);
    if (result < 0)
        return Fail(ERROR_INVALID_PARAMETER);
    *position = result;
    return true;
}

BOOL WINAPI SetFilePointerEx(HANDLE hFile, LARGE_INTEGER liDistanceToMove, PLARGE_INTEGER lpNewFilePointer,
                             DWORD dwMoveMethod)
{
    LONGLONG position = 0;
    if (!Seek(hFile, liDistanceToMove.QuadPart, dwMoveMethod, &position))
        return FALSE;
    if (lpNewFilePointer)
        lpNewFilePointer->QuadPart = position;
    return TRUE;
}

BOOL WINAPI GetFileSizeEx(HANDLE hFile, PLARGE_INTEGER lpFileSize)
{
    int fd = DescriptorOf(hFile);
    struct stat info;
    if (fd < 0 || fstat(fd, &info) != 0)
        return Fail(ERROR_INVALID_HANDLE);
    lpFileSize->QuadPart = info.st_size;
    return TRUE;
}

// Seconds from the Windows epoch (1601) to the POSIX one (1970).
static const uint64_t EpochDistanceSeconds = 11644473600ull;

static FILETIME FileTimeOf(const struct timespec& time)
{
    uint64_t ticks = (static_cast<uint64_t>(time.tv_sec) + EpochDistanceSeconds) * 10000000ull +
                     static_cast<uint64_t>(time.tv_nsec) / 100;
    FILETIME result;
    result.dwLowDateTime = static_cast<DWORD>(ticks);
    result.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return result;
}

// The system keeps no creation time everywhere; the time of the last change
// of the file's status stands in for it, as Wine does.
BOOL WINAPI GetFileTime(HANDLE hFile, LPFILETIME lpCreationTime, LPFILETIME lpLastAccessTime,
                        LPFILETIME lpLastWriteTime)
{
    int fd = DescriptorOf(hFile);
    struct stat info;
    if (fd < 0 || fstat(fd, &info) != 0)
        return Fail(ERROR_INVALID_HANDLE);
    if (lpCreationTime)
        *lpCreationTime = FileTimeOf(info.st_ctim);
    if (lpLastAccessTime)
        *lpLastAccessTime = FileTimeOf(info.st_atim);
    if (lpLastWriteTime)
        *lpLastWriteTime = FileTimeOf(info.st_mtim);
    return TRUE;
}

DWORD WINAPI GetFileType(HANDLE hFile)
{
    int fd = DescriptorOf(hFile);
    struct stat info;
    if (fd < 0 || fstat(fd, &info) != 0) {
        Fail(ERROR_INVALID_HANDLE);
        return FILE_TYPE_UNKNOWN;
    }
    LastError = ERROR_SUCCESS;
    if (S_ISREG(info.st_mode))
        return FILE_TYPE_DISK;
    return S_ISCHR(info.st_mode) ? FILE_TYPE_CHAR : FILE_TYPE_PIPE;
}

// The full name of the file behind the handle, links resolved, as the
// system holds it for the open descriptor. Like Windows: the length without
// the terminating zero, or the size needed when `cchFilePath` is too small.
DWORD WINAPI GetFinalPathNameByHandleA(HANDLE hFile, LPSTR lpszFilePath, DWORD cchFilePath, DWORD /*dwFlags*/)
{
    int fd = DescriptorOf(hFile);
    if (fd < 0)
        return Fail(ERROR_INVALID_HANDLE);
    char link[32];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    // A name of any length: read again into twice the room while it fills it.
    std::string name(256, '\0');
    ssize_t length = 0;
    while ((length = readlink(link, &name[0], name.size())) == static_cast<ssize_t>(name.size()))
        name.resize(name.size() * 2);
    if (length <= 0)
        return Fail(ERROR_PATH_NOT_FOUND);
    if (static_cast<DWORD>(length) >= cchFilePath)
        return static_cast<DWORD>(length) + 1;
    std::memcpy(lpszFilePath, name.data(), static_cast<size_t>(length));
    lpszFilePath[length] = '\0';
    return static_cast<DWORD>(length);
}

BOOL WINAPI GetFileInformationByHandle(HANDLE hFile, LPBY_HANDLE_FILE_INFORMATION lpFileInformation)
{
    int fd = DescriptorOf(hFile);
    struct stat info;
    if (fd < 0 || fstat(fd, &info) != 0)
        return Fail(ERROR_INVALID_HANDLE);
    BY_HANDLE_FILE_INFORMATION& out = *lpFileInformation;
    out.dwFileAttributes = S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY
                           : IsReadOnly(info)    ? FILE_ATTRIBUTE_READONLY
                                                 : FILE_ATTRIBUTE_NORMAL;
    out.ftCreationTime = FileTimeOf(info.st_ctim);
    out.ftLastAccessTime = FileTimeOf(info.st_atim);
    out.ftLastWriteTime = FileTimeOf(info.st_mtim);
    // The device number folded into the 32 bits of a volume serial number.
    const uint64_t device = static_cast<uint64_t>(info.st_dev);
    out.dwVolumeSerialNumber = static_cast<DWORD>(device ^ (device >> 32));
    const uint64_t size = static_cast<uint64_t>(info.st_size);
    out.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    out.nFileSizeLow = static_cast<DWORD>(size);
    out.nNumberOfLinks = static_cast<DWORD>(info.st_nlink);
    const uint64_t inode = static_cast<uint64_t>(info.st_ino);
    out.nFileIndexHigh = static_cast<DWORD>(inode >> 32);
    out.nFileIndexLow = static_cast<DWORD>(inode);
    return TRUE;
}

DWORD WINAPI GetFileAttributesA(LPCSTR lpFileName)
{
    struct stat info;
    if (lpFileName == NULL || stat(lpFileName, &info) != 0) {
        Fail(ErrorFromErrno(errno));
        return INVALID_FILE_ATTRIBUTES;
    }
    if (S_ISDIR(info.st_mode))
        return FILE_ATTRIBUTE_DIRECTORY;
    return IsReadOnly(info) ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL;
}

// As Windows does, the full name is made from the name and the current
// folder alone: "." and ".." are taken away by name, and links are not
// looked at. Like Windows: the length without the terminating zero, or the
// size needed when `nBufferLength` is too small.
DWORD WINAPI GetFullPathNameA(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer, LPSTR* lpFilePart)
{
    if (lpFileName == NULL || *lpFileName == '\0')
        return Fail(ERROR_INVALID_PARAMETER);
    std::string name = lpFileName;
    if (name[0] != '/') {
        char* folder = getcwd(NULL, 0);
        if (folder == NULL)
            return Fail(ErrorFromErrno(errno));
        name = std::string(folder) + "/" + name;
        std::free(folder);
    }
    std::string full;
    std::string::size_type start = 0;
    while (start <= name.size()) {
        std::string::size_type end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part == "..") {
            std::string::size_type slash = full.rfind('/');
            full.erase(slash == std::string::npos ? 0 : slash);
        } else if (!part.empty() && part != ".") {
            full += "/" + part;
        }
        start = end + 1;
    }
    if (full.empty())
        full = "/";
    if (full.size() >= nBufferLength)
        return static_cast<DWORD>(full.size() + 1);
    std::memcpy(lpBuffer, full.c_str(), full.size() + 1);
    if (lpFilePart)
        *lpFilePart = full == "/" ? NULL : lpBuffer + full.rfind('/') + 1;
    LastError = ERROR_SUCCESS;
    return static_cast<DWORD>(full.size());
}

// Makes a rename durable by flushing the folder that holds `path`.
static void FlushFolderOf(const std::string& path)
{
    std::string::size_type slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// The file that takes another's place keeps who may read and write it: its
// permission bits and, where this process may give it away (as root), its
// owner and group. Windows keeps such rules with the folder instead.
static void TakeOverAccess(const char* path, const struct stat& replaced)
{
    bool ownerKept = lchown(path, replaced.st_uid, replaced.st_gid) == 0;
    (void)ownerKept; // another user's file keeps this user as its owner
    chmod(path, replaced.st_mode & 0777);
}

BOOL WINAPI MoveFileExA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags)
{
    struct stat source;
    if (lstat(lpExistingFileName, &source) != 0)
        return Fail(ErrorFromErrno(errno));
    // The name is replaced, never what a link at it points to.
    struct stat target;
    bool replaces = lstat(lpNewFileName, &target) == 0;
    if (replaces) {
        if (!(dwFlags & MOVEFILE_REPLACE_EXISTING))
            return Fail(ERROR_ALREADY_EXISTS);
        if (S_ISDIR(target.st_mode) || (S_ISREG(target.st_mode) && IsReadOnly(target)))
            return Fail(ERROR_ACCESS_DENIED);
        if (S_ISREG(target.st_mode) && S_ISREG(source.st_mode))
            TakeOverAccess(lpExistingFileName, target);
    }
    if (rename(lpExistingFileName, lpNewFileName) != 0)
        return Fail(ErrorFromErrno(errno));
    if (dwFlags & MOVEFILE_WRITE_THROUGH)
        FlushFolderOf(lpNewFileName);
    return TRUE;
}

BOOL WINAPI DeleteFileA(LPCSTR lpFileName)
{
    struct stat info;
    if (lstat(lpFileName, &info) != 0)
        return Fail(ErrorFromErrno(errno));
    if (S_ISDIR(info.st_mode) || (S_ISREG(info.st_mode) && IsReadOnly(info)))
        return Fail(ERROR_ACCESS_DENIED);
    return unlink(lpFileName) == 0 ? TRUE : Fail(ErrorFromErrno(errno));
}

// The lock's range as a record lock over the descriptor's open file.
static bool SetRecordLock(HANDLE hFile, short type, bool wait, DWORD lengthLow, DWORD lengthHigh,
                          const OVERLAPPED* at)
{
    int fd = DescriptorOf(hFile);
    if (fd < 0 || at == NULL)
        return Fail(fd < 0 ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
    const uint64_t start = static_cast<uint64_t>(at->OffsetHigh) << 32 | at->Offset;
    const uint64_t length = static_cast<uint64_t>(lengthHigh) << 32 | lengthLow;
    if (length == 0 || start > INT64_MAX || length > static_cast<uint64_t>(INT64_MAX) - start)
        return Fail(ERROR_INVALID_PARAMETER);
    struct flock range;
    std::memset(&range, 0, sizeof range);
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = static_cast<off_t>(start);
    range.l_len = static_cast<off_t>(length);
    while (fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &range) != 0) {
        if (errno == EINTR)
            continue;
        return Fail(errno == EAGAIN || errno == EACCES ? ERROR_LOCK_VIOLATION : ErrorFromErrno(errno));
    }
    return true;
}

BOOL WINAPI LockFileEx(HANDLE hFile, DWORD dwFlags, DWORD /*dwReserved*/, DWORD nNumberOfBytesToLockLow,
                       DWORD nNumberOfBytesToLockHigh, LPOVERLAPPED lpOverlapped)
{
    const short type = (dwFlags & LOCKFILE_EXCLUSIVE_LOCK) ? F_WRLCK : F_RDLCK;
    return SetRecordLock(hFile, type, (dwFlags & LOCKFILE_FAIL_IMMEDIATELY) == 0, nNumberOfBytesToLockLow,
                         nNumberOfBytesToLockHigh, lpOverlapped)
               ? TRUE
               : FALSE;
}

BOOL WINAPI UnlockFileEx(HANDLE hFile, DWORD /*dwReserved*/, DWORD nNumberOfBytesToUnlockLow,
                         DWORD nNumberOfBytesToUnlockHigh, LPOVERLAPPED lpOverlapped)
{
    return SetRecordLock(hFile, F_UNLCK, false, nNumberOfBytesToUnlockLow, nNumberOfBytesToUnlockHigh, lpOverlapped)
               ? TRUE
               : FALSE;
}

DWORD WINAPI GetTickCount(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<DWORD>(static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u);
}

void WINAPI Sleep(DWORD dwMilliseconds)
{
    struct timespec left = {static_cast<time_t>(dwMilliseconds / 1000), static_cast<long>(dwMilliseconds % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

DWORD WINAPI GetLastError(void)
{
    return LastError;
}

void WINAPI SetLastError(DWORD dwErrCode)
{
    LastError = dwErrCode;
}
