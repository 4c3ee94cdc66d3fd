// The file system over Win32, as Windows and Wine give it. Names are UTF-8
// here and UTF-16 at the calls (platform/win32_names.h).
#include "platform/file_system.h"

#include "platform/win32_names.h"

namespace {

// Recognised codes carry 0 in the second field, and only Other keeps the raw Windows code. Callers
// therefore branch on the kind and find a number to report just for Other. Several kinds drive
// decisions here: OpenLock treats Denied and InUse as a reason to look closer, and TryLock yields
// LockHeld when the byte is already locked.
FileError ErrorOf(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND: return {FileErrorKind::Missing, 0};
    case ERROR_PATH_NOT_FOUND: return {FileErrorKind::MissingFolder, 0};
    case ERROR_ACCESS_DENIED: return {FileErrorKind::Denied, 0};
    case ERROR_SHARING_VIOLATION: return {FileErrorKind::InUse, 0};
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return {FileErrorKind::DiskFull, 0};
    case ERROR_READ_FAULT: return {FileErrorKind::ReadFault, 0};
    case ERROR_WRITE_FAULT: return {FileErrorKind::WriteFault, 0};
    case ERROR_OPEN_FAILED: return {FileErrorKind::NotRegular, 0};
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return {FileErrorKind::Exists, 0};
    case ERROR_LOCK_VIOLATION: return {FileErrorKind::LockHeld, 0};
    default: return {FileErrorKind::Other, static_cast<uint32_t>(error)};
    }
}

// Must run directly after the call that failed, since a later Win32 call, even CloseHandle, may
// overwrite the thread's error code.
FileError LastError()
{
    return ErrorOf(GetLastError());
}

uint64_t TicksOf(const FILETIME& time)
{
    // The high half is widened before the shift, because shifting a 32-bit value by 32 is
    // undefined. High 1 and low 5 give 4294967301, in units of 100 nanoseconds.
    return static_cast<uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
}

// What the open `file` is.
FileError FactsOf(HANDLE file, FileFacts* facts)
{
    *facts = FileFacts();
    // A pipe or a console has no file information to ask for, so it succeeds as Other with the
    // remaining facts at their defaults.
    if (GetFileType(file) != FILE_TYPE_DISK) {
        facts->kind = FileKind::Other;
        return NoFileError;
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file, &info))
        return LastError();
    facts->kind = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? FileKind::Folder : FileKind::Regular;
    facts->readOnly = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    // A folder reports size 0 rather than whatever Windows puts in the size fields.
    facts->size = facts->kind == FileKind::Regular
                      ? static_cast<int64_t>(static_cast<uint64_t>(info.nFileSizeHigh) << 32 | info.nFileSizeLow)
                      : 0;
    facts->writeTime = TicksOf(info.ftLastWriteTime);
    // Volume and index together identify a file whatever its name, which StillNamed relies on.
    facts->volume = info.dwVolumeSerialNumber;
    facts->index = static_cast<uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
    return NoFileError;
}

// Opens `path` only to ask about the file, whoever else has it open.
HANDLE OpenToLookAt(const std::string& path)
{
    // Access 0 asks for neither reading nor writing, and sharing everything keeps this handle from
    // blocking others. Links are followed. Without FILE_FLAG_BACKUP_SEMANTICS Windows does not
    // open a folder this way, which is why Look settles folders from their attributes first.
    return CreateFileW(WideFileName(path.c_str()).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
}

// The full name of the open `file`, in the short form FullName gives (not
// \\?\C:\... nor \\?\UNC\server\...); empty when Windows cannot say.
std::string NameOfOpenFile(HANDLE file)
{
    std::string name;
    if (!FinalPathNameUtf8(file, &name))
        return std::string();
    // Tested before the shorter prefix, which would match too and leave UNC\server\share. Position
    // 7 is the backslash after UNC, so \\?\UNC\server\share becomes \server\share, and the added
    // backslash makes it \\server\share.
    if (name.compare(0, 8, "\\\\?\\UNC\\") == 0)
        return "\\" + name.substr(7);
    if (name.compare(0, 4, "\\\\?\\") == 0)
        return name.substr(4);
    return name;
}

// Whether two full names are one, as Windows compares the letters A to Z.
// Opens the lock file `name` for reading and writing, shared with every
// other save, a link itself rather than what it leads to.
HANDLE OpenLockFile(const std::wstring& name, DWORD how)
{
    // Sharing deletion lets another process remove or rename the lock file while this handle is
    // open, so a holder has to check with StillNamed that the name still leads to its file.
    return CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL, how, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, NULL);
}

// Works byte by byte. Bytes of multi-byte UTF-8 characters lie outside A to Z and must match
// exactly, so accented capitals and small letters count as different.
bool SameNameIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        const char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
        if (x != y)
            return false;
    }
    return true;
}

// The most one call reads or writes.
const size_t CallBytes = 0x40000000;

// Owns the file handle and at most one mapped view. Pointers returned by Map are valid only while
// the reader lives, as the destructor unmaps the view.
class Win32Reader : public FileReader {
public:
    explicit Win32Reader(HANDLE file) : file_(file) {}
    ~Win32Reader() override
    {
        if (view_ != nullptr)
            UnmapViewOfFile(view_);
        if (mapping_ != NULL)
            CloseHandle(mapping_);
        CloseHandle(file_);
    }

    FileError Facts(FileFacts* facts) override { return FactsOf(file_, facts); }

    // One call reads at most CallBytes, which keeps the size within a DWORD, so a caller wanting
    // more must call again. Success with *got at 0 for a nonzero size means the end of the file.
    FileError Read(void* into, size_t size, size_t* got) override
    {
        DWORD count = 0;
        *got = 0;
        if (!ReadFile(file_, into, static_cast<DWORD>(size < CallBytes ? size : CallBytes), &count, NULL))
            return LastError();
        *got = count;
        return NoFileError;
    }

    const uint8_t* Map(size_t size) override
    {
        // The first successful view is kept and reused: after Map(100), Map(40) returns the same
        // pointer and Map(200) returns null.
        if (view_ != nullptr)
            return size <= viewSize_ ? static_cast<const uint8_t*>(view_) : nullptr;
        // Refused here because MapViewOfFile takes a length of 0 to mean the whole mapping.
        if (size == 0)
            return nullptr;
        // Maximum size 0 means the file's present size. An empty file cannot be mapped, and a view
        // longer than the file fails below, so both end in null.
        mapping_ = CreateFileMappingW(file_, NULL, PAGE_READONLY, 0, 0, NULL);
        if (mapping_ == NULL)
            return nullptr;
        view_ = MapViewOfFile(mapping_, FILE_MAP_READ, 0, 0, size);
        if (view_ == nullptr) {
            // Cleared so that a later Map can start afresh and the destructor does not close the
            // handle a second time.
            CloseHandle(mapping_);
            mapping_ = NULL;
            return nullptr;
        }
        viewSize_ = size;
        return static_cast<const uint8_t*>(view_);
    }

private:
    HANDLE file_;
    HANDLE mapping_ = NULL;
    void* view_ = nullptr;
    size_t viewSize_ = 0;
};

class Win32Writer : public FileWriter {
public:
    explicit Win32Writer(HANDLE file) : file_(file) {}
    ~Win32Writer() override { CloseHandle(file_); }

    FileError Write(const void* data, size_t size) override
    {
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        // Splits large data to fit a DWORD count: 0x50000000 bytes go out as 0x40000000 and then
        // 0x10000000. After a failure, earlier chunks are already in the file. Size 0 succeeds
        // without a call.
        while (size > 0) {
            const DWORD chunk = static_cast<DWORD>(size < CallBytes ? size : CallBytes);
            DWORD written = 0;
            if (!WriteFile(file_, bytes, chunk, &written, NULL))
                return LastError();
            // A write that succeeds but comes up short sets no error code to translate, so it is
            // reported as a full disk.
            if (written != chunk)
                return {FileErrorKind::DiskFull, 0};
            bytes += chunk;
            size -= chunk;
        }
        return NoFileError;
    }

    // Write leaves data in the system's buffers; this call waits until they have been sent to the
    // device.
    FileError Flush() override { return FlushFileBuffers(file_) ? NoFileError : LastError(); }

private:
    HANDLE file_;
};

// The lock is LockFileEx on the lock file's first byte, which Wine passes on
// to the system, so that it meets the console tool's on Linux.
class Win32Lock : public FileLock {
public:
    Win32Lock(HANDLE file, std::string name) : file_(file), name_(std::move(name)) {}
    ~Win32Lock() override
    {
        // Unlocked explicitly, because Windows does not promise when it releases a lock left to
        // the closing of its handle. Nothing is unlocked if TryLock never succeeded.
        if (held_) {
            OVERLAPPED at = {};
            UnlockFileEx(file_, 0, 1, 0, &at);
        }
        CloseHandle(file_);
    }

    FileError TryLock() override
    {
        // The zeroed structure gives offset 0, and the lengths 1 and 0 are the low and high halves
        // of a one-byte range; the destructor must name the same range. The call returns at once,
        // with LockHeld if another handle has the byte.
        OVERLAPPED at = {};
        if (!LockFileEx(file_, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
            return LastError();
        held_ = true;
        return NoFileError;
    }

    bool StillNamed() override
    {
        // Opens the name afresh and compares identities. If the lock file was removed and another
        // made under its name, the index differs, and a lock on the old file would not exclude
        // whoever locks the new one. Failure to open or to read either file's facts also answers
        // false.
        HANDLE now = OpenToLookAt(name_);
        if (now == INVALID_HANDLE_VALUE)
            return false;
        FileFacts open, named;
        const bool same = !FactsOf(file_, &open) && !FactsOf(now, &named) && open.volume == named.volume &&
                          open.index == named.index;
        CloseHandle(now);
        return same;
    }

private:
    HANDLE file_;
    std::string name_;
    bool held_ = false;
};

class Win32Files : public FileSystem {
public:
    FileError Look(const std::string& path, FileFacts* facts) override
    {
        *facts = FileFacts();
        const DWORD attributes = GetFileAttributesW(WideFileName(path.c_str()).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            const DWORD error = GetLastError();
            // A missing file or folder on the way is an answer, not an error: the facts stay at
            // their defaults.
            return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? NoFileError : ErrorOf(error);
        }
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
            facts->kind = FileKind::Folder;
            return NoFileError;
        }
        HANDLE file = OpenToLookAt(path);
        if (file == INVALID_HANDLE_VALUE) {
            // The attributes were those of the name itself, while the open follows links. A link
            // to no file, or a file removed between the two calls, therefore comes back as the
            // error Missing.
            const DWORD error = GetLastError();
            if (error != ERROR_OPEN_FAILED)
                return ErrorOf(error);
            facts->kind = FileKind::Other;
            return NoFileError;
        }
        const FileError error = FactsOf(file, facts);
        CloseHandle(file);
        return error;
    }

    std::unique_ptr<FileReader> OpenToRead(const std::string& path, FileError* error) override
    {
        // Sharing only reading means nobody can write, rename or delete the file while the reader
        // lives. It also means the open fails with InUse while someone, such as a Win32Writer, has
        // it open for writing.
        HANDLE file = CreateFileW(WideFileName(path.c_str()).c_str(), GENERIC_READ, FILE_SHARE_READ, NULL,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
        if (file == INVALID_HANDLE_VALUE) {
            *error = LastError();
            return nullptr;
        }
        return std::make_unique<Win32Reader>(file);
    }

    std::unique_ptr<FileWriter> CreateNew(const std::string& path, FileError* error) override
    {
        // CREATE_NEW checks and creates in one step, so an existing file is never overwritten and
        // gives Exists. Others may read while the writer is open, if they share writing.
        HANDLE file = CreateFileW(WideFileName(path.c_str()).c_str(), GENERIC_WRITE, FILE_SHARE_READ, NULL,
                                  CREATE_NEW, FILE_FLAG_SEQUENTIAL_SCAN, NULL);
        if (file == INVALID_HANDLE_VALUE) {
            *error = LastError();
            return nullptr;
        }
        return std::make_unique<Win32Writer>(file);
    }

    FileError Move(const std::string& from, const std::string& to) override
    {
        // Replaces an existing target file and returns only once the move has reached the disk.
        // Copying is not allowed as a fallback, so a move to another volume fails.
        return MoveFileExW(WideFileName(from.c_str()).c_str(), WideFileName(to.c_str()).c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
                   ? NoFileError
                   : LastError();
    }

    FileError Remove(const std::string& path) override
    {
        return DeleteFileW(WideFileName(path.c_str()).c_str()) ? NoFileError : LastError();
    }

    bool NameTaken(const std::string& path) override
    {
        // Folders and links count as well, a link even when its target is gone.
        return GetFileAttributesW(WideFileName(path.c_str()).c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    FileError MakeFolder(const std::string& path) override
    {
        // Makes one level only: a missing parent gives MissingFolder, and a name already there
        // gives Exists.
        return CreateDirectoryW(WideFileName(path.c_str()).c_str(), NULL) ? NoFileError : LastError();
    }

    std::unique_ptr<FileLock> OpenLock(const std::string& path, FileError* error) override
    {
        const std::wstring name = WideFileName(path.c_str());
        // A link is opened itself, never followed, and then refused. Opened
        // when there, else created new: Wine would create the missing target
        // of a POSIX link, where a new file's creation finds the link's name
        // taken.
        HANDLE file = INVALID_HANDLE_VALUE;
        // Another process may create or remove the file between the two opens. Missing and then
        // existing means trying again, up to three rounds; other errors leave the loop at once
        // with their code intact for the tests below.
        for (int tries = 0; tries < 3 && file == INVALID_HANDLE_VALUE; ++tries) {
            file = OpenLockFile(name, OPEN_EXISTING);
            if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_NOT_FOUND)
                break;
            file = OpenLockFile(name, CREATE_NEW);
            if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
                break;
        }
        if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS) {
            // Taken each time it was missing: a link to no file.
            *error = {FileErrorKind::Link, 0};
            return nullptr;
        }
        if (file != INVALID_HANDLE_VALUE) {
            // Wine follows a POSIX link all the same and marks it no
            // reparse point: such a file is known by a name of its own.
            const DWORD type = GetFileType(file);
            const std::string opened = NameOfOpenFile(file);
            BY_HANDLE_FILE_INFORMATION info;
            // Doubt counts as a link: unreadable information refuses the file, and so does an
            // opened name that differs from the full name asked for. Only when Windows gives no
            // opened name is that comparison skipped.
            const bool link = type == FILE_TYPE_DISK &&
                              (!GetFileInformationByHandle(file, &info) ||
                               (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ||
                               (!opened.empty() && !SameNameIgnoringCase(opened, FullName(path))));
            // The lock object takes over the handle but does not hold the lock yet; the caller
            // still has to call TryLock.
            if (type == FILE_TYPE_DISK && !link)
                return std::make_unique<Win32Lock>(file, path);
            CloseHandle(file);
            *error = {link                      ? FileErrorKind::Link
                      : type == FILE_TYPE_PIPE ? FileErrorKind::Fifo
                                               : FileErrorKind::NotRegular,
                      0};
            return nullptr;
        }
        *error = LastError();
        // Windows refuses to open a file that is being removed: another
        // save is letting its lock go, and this one waits. Not so for a
        // folder, a link or a read-only file of that name.
        if (error->problem == FileErrorKind::Denied || error->problem == FileErrorKind::InUse) {
            // InUse tells the caller that waiting may help, the other kinds that it will not.
            // Attributes refused with access denied fit a file being removed, hence InUse. Links
            // are tested before folders because a link to a folder carries both bits. An ordinary
            // writable file ends as InUse.
            const DWORD attributes = GetFileAttributesW(name.c_str());
            if (attributes == INVALID_FILE_ATTRIBUTES)
                *error = {GetLastError() == ERROR_ACCESS_DENIED ? FileErrorKind::InUse : FileErrorKind::Denied, 0};
            else if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
                *error = {FileErrorKind::Link, 0};
            else if (attributes & FILE_ATTRIBUTE_DIRECTORY)
                *error = {FileErrorKind::Folder, 0};
            else
                *error = {attributes & FILE_ATTRIBUTE_READONLY ? FileErrorKind::Denied : FileErrorKind::InUse, 0};
        }
        return nullptr;
    }

    std::string FullName(const std::string& path) override
    {
        std::string full;
        return FullPathNameUtf8(path.c_str(), &full) ? full : std::string();
    }

    std::string FinalName(const std::string& path) override
    {
        // The open follows links, so this names the file finally reached, unlike FullName, which
        // works on the path's text alone.
        HANDLE file = OpenToLookAt(path);
        if (file == INVALID_HANDLE_VALUE)
            return std::string();
        const std::string name = NameOfOpenFile(file);
        CloseHandle(file);
        return name;
    }

    // Wraps to 0 after about 49.7 days, so elapsed time must be taken as an unsigned 32-bit
    // difference: from 0xFFFFFFF0 to 0x10 is 0x20, or 32 milliseconds.
    uint32_t Milliseconds() override { return GetTickCount(); }
    // Without the leading colons the method would call itself.
    void Sleep(uint32_t milliseconds) override { ::Sleep(milliseconds); }
};

}  // namespace

FileSystem& SystemFiles()
{
    // Built on the first call, which C++ makes safe between threads, and shared by all callers;
    // the object has no data members of its own.
    static Win32Files files;
    return files;
}
