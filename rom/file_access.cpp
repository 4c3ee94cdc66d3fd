/*
 * Answers questions about paths by opening a handle and asking the system about it, and reads
 * input files in growing steps. OpenForReading serves real reads, while OpenToLookAt serves the
 * path queries and needs no read access. Failures travel through the thread's last-error value,
 * which LastFileError turns into text, so it has to be consulted before another system call
 * replaces that value. InputFile keeps its handle from construction to destruction, and ReadAll
 * reads through it.
 */
#include "rom/file_access.h"

#include "rom/file_handles.h"

FileResult LastFileError()
{
    // Codes outside the table keep their number: 87 gives "System error 87".
    DWORD error = GetLastError();
    switch (error) {
    case ERROR_FILE_NOT_FOUND: return {false, "No such file or directory"};
    case ERROR_PATH_NOT_FOUND: return {false, "No such folder"};
    case ERROR_ACCESS_DENIED: return {false, "Permission denied"};
    case ERROR_SHARING_VIOLATION: return {false, "The file is in use by another program"};
    case ERROR_DISK_FULL: return {false, "No space left on the disk"};
    case ERROR_READ_FAULT: return {false, "Read error"};
    case ERROR_WRITE_FAULT: return {false, "Write error"};
    case ERROR_OPEN_FAILED: return {false, "It is not a regular file"};
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return {false, "The file already exists"};
    default: return {false, "System error " + std::to_string(error)};
    }
}

HANDLE OpenForReading(const char* path)
{
    // Sharing only reads makes the open fail with a sharing violation while another program has
    // the file open for writing, and keeps new writers out until the handle closes.
    HANDLE file = CreateFileUtf8(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file != INVALID_HANDLE_VALUE && GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        // Set after CloseHandle, which may change the last error. LookAtPath and LastFileError
        // both recognise this code.
        SetLastError(ERROR_OPEN_FAILED);
        return INVALID_HANDLE_VALUE;
    }
    return file;
}

HANDLE OpenToLookAt(const char* path)
{
    // Access 0 asks for attributes only, so a file that others hold open for writing can still be
    // examined.
    return CreateFileUtf8(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, NULL);
}

bool SameOpenFile(HANDLE a, HANDLE b)
{
    BY_HANDLE_FILE_INFORMATION first, second;
    if (!GetFileInformationByHandle(a, &first) || !GetFileInformationByHandle(b, &second))
        return false;
    return first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh && first.nFileIndexLow == second.nFileIndexLow &&
           first.nFileSizeHigh == second.nFileSizeHigh && first.nFileSizeLow == second.nFileSizeLow &&
           first.ftLastWriteTime.dwLowDateTime == second.ftLastWriteTime.dwLowDateTime &&
           first.ftLastWriteTime.dwHighDateTime == second.ftLastWriteTime.dwHighDateTime;
}

static bool IsMissingError(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

PathInfo LookAtPath(const char* path)
{
    const DWORD attributes = GetFileAttributesUtf8(path);
    // A missing folder on the way counts as Missing too; other failures, such as denied access,
    // give Unknown with a reason.
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return IsMissingError(GetLastError()) ? PathInfo{PathKind::Missing, 0, std::string()}
                                              : PathInfo{PathKind::Unknown, 0, LastFileError().reason};
    // Folders are settled here because CreateFile does not open a directory with the plain flags
    // OpenToLookAt passes.
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return {PathKind::Folder, 0, std::string()};
    HANDLE file = OpenToLookAt(path);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_OPEN_FAILED ? PathInfo{PathKind::OtherFile, 0, std::string()}
                                                   : PathInfo{PathKind::Unknown, 0, LastFileError().reason};
    PathInfo info = {PathKind::OtherFile, 0, std::string()};
    LARGE_INTEGER size;
    if (GetFileType(file) == FILE_TYPE_DISK) {
        if (GetFileSizeEx(file, &size))
            info = {PathKind::RegularFile, size.QuadPart, std::string()};
        else
            info = {PathKind::Unknown, 0, LastFileError().reason};
    }
    // Closed only after any LastFileError call above, so the reason belongs to the failed size
    // query.
    CloseHandle(file);
    return info;
}

bool SameFile(const char* a, const char* b)
{
    // Equal names match without touching the disk, even when no such file exists.
    if (std::string(a) == b)
        return true;
    HANDLE first = OpenToLookAt(a);
    if (first == INVALID_HANDLE_VALUE)
        return false;
    // The first handle stays open meanwhile, so both files exist at once when their indexes are
    // compared.
    HANDLE second = OpenToLookAt(b);
    const bool same = second != INVALID_HANDLE_VALUE && SameOpenFile(first, second);
    if (second != INVALID_HANDLE_VALUE)
        CloseHandle(second);
    CloseHandle(first);
    return same;
}

std::string FullPathName(const char* path)
{
    std::string full;
    return FullPathNameUtf8(path, &full) ? full : path;
}

std::string FinalPathName(const char* path)
{
    HANDLE file = OpenToLookAt(path);
    if (file == INVALID_HANDLE_VALUE)
        return path;
    std::string name;
    const bool named = FinalPathNameUtf8(file, &name);
    CloseHandle(file);
    if (!named)
        return path;
    // Windows gives the long form of the name: \\?\C:\... or \\?\UNC\server\...
    if (name.compare(0, 8, "\\\\?\\UNC\\") == 0)
        return "\\" + name.substr(7);
    if (name.compare(0, 4, "\\\\?\\") == 0)
        return name.substr(4);
    return name;
}

// A failed open or size query leaves the size 0 and the reason in opened_.
InputFile::InputFile(const char* path) : handle_(OpenForReading(path)), opened_{true, std::string()}, size_(0)
{
    LARGE_INTEGER size;
    if (handle_ == INVALID_HANDLE_VALUE)
        opened_ = LastFileError();
    else if (!GetFileSizeEx(handle_, &size))
        opened_ = LastFileError();
    else
        size_ = size.QuadPart;
}

InputFile::~InputFile()
{
    if (handle_ != INVALID_HANDLE_VALUE)
        CloseHandle(handle_);
}

FileResult InputFile::ReadAll(std::vector<uint8_t>* bytes, size_t limit, bool* beyond)
{
    *beyond = false;
    bytes->clear();
    if (!opened_.ok)
        return opened_;
    // Room for the size the file had and a byte more, to see one that grew.
    size_t filled = 0;
    // Resizing to the reserved capacity reallocates nothing.
    bytes->resize(bytes->capacity() > 0 ? bytes->capacity() : 64 * 1024);
    for (;;) {
        const size_t want = bytes->size() - filled;
        // ReadFile takes a 32-bit count, so one call asks for at most 1 GiB.
        const DWORD chunk = want > 0x40000000 ? 0x40000000 : static_cast<DWORD>(want);
        DWORD got = 0;
        if (!ReadFile(handle_, bytes->data() + filled, chunk, &got, NULL)) {
            bytes->clear();
            return LastFileError();
        }
        filled += got;
        // Going over the limit returns a failure with an empty reason; `beyond` is what tells it
        // from a read error.
        if (filled > limit) {
            *beyond = true;
            bytes->clear();
            return {false, std::string()};
        }
        if (got == 0)
            break;
        // A full buffer must grow before the next read, since a request for 0 bytes would look
        // like the end of the file. Growth stops at one byte over the limit, enough to notice an
        // oversized file: with limit 100000, 65536 grows to 100001, not 131072.
        if (filled == bytes->size())
            bytes->resize(bytes->size() * 2 > limit + 1 ? limit + 1 : bytes->size() * 2);
    }
    bytes->resize(filled);
    return {true, std::string()};
}
