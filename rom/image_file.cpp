#include "rom/image_file.h"

#include "platform/win32.h"

#include <cstring>

// Copy buffer for the part of an existing file that lies beyond the image.
static uint8_t TailBuffer[64 * 1024];

// The last failed call's error in words. The program's own table rather than
// the system's message text, so a message reads the same on every system.
static FileResult Failure()
{
    DWORD error = GetLastError();
    switch (error) {
    case ERROR_FILE_NOT_FOUND: return {false, "No such file or directory"};
    case ERROR_PATH_NOT_FOUND: return {false, "No such folder"};
    case ERROR_ACCESS_DENIED: return {false, "Permission denied"};
    case ERROR_SHARING_VIOLATION: return {false, "The file is in use by another program"};
    case ERROR_DISK_FULL: return {false, "No space left on the disk"};
    case ERROR_READ_FAULT: return {false, "Read error"};
    case ERROR_WRITE_FAULT: return {false, "Write error"};
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return {false, "The file already exists"};
    default: return {false, "System error " + std::to_string(error)};
    }
}

static FileResult Failure(const char* reason)
{
    return {false, reason};
}

static const FileResult Success = {true, std::string()};

FileResult ReadImageFile(const char* path, RomImage& image)
{
    std::memset(image.bytes, 0, RomImageSize);
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              NULL);
    if (file == INVALID_HANDLE_VALUE)
        return Failure();
    LARGE_INTEGER size;
    DWORD read = 0;
    FileResult result = Success;
    if (!GetFileSizeEx(file, &size) || !ReadFile(file, image.bytes, RomImageSize, &read, NULL))
        result = Failure();
    else if (read < (size.QuadPart < RomImageSize ? size.QuadPart : RomImageSize))
        result = Failure("The file could not be read whole");
    CloseHandle(file);
    if (!result.ok)
        std::memset(image.bytes, 0, RomImageSize);
    return result;
}

static bool WriteAll(HANDLE file, const void* data, size_t count)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    while (count > 0) {
        DWORD chunk = count > 0x40000000 ? 0x40000000 : static_cast<DWORD>(count);
        DWORD written = 0;
        if (!WriteFile(file, bytes, chunk, &written, NULL) || written != chunk)
            return false;
        bytes += chunk;
        count -= chunk;
    }
    return true;
}

// Appends to `out` whatever `path` holds beyond `from`; nothing when it is
// missing or no longer.
static bool CopyTail(const char* path, LONGLONG from, HANDLE out)
{
    HANDLE in = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (in == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_NOT_FOUND;
    LARGE_INTEGER size;
    bool ok = GetFileSizeEx(in, &size) != 0;
    if (ok && size.QuadPart > from) {
        LARGE_INTEGER start;
        start.QuadPart = from;
        ok = SetFilePointerEx(in, start, NULL, FILE_BEGIN) != 0;
        LONGLONG left = size.QuadPart - from;
        while (ok && left > 0) {
            DWORD want = left < (LONGLONG)sizeof TailBuffer ? (DWORD)left : (DWORD)sizeof TailBuffer;
            DWORD got = 0;
            ok = ReadFile(in, TailBuffer, want, &got, NULL) && got == want && WriteAll(out, TailBuffer, got);
            left -= got;
        }
    }
    CloseHandle(in);
    return ok;
}

std::string TemporaryNameFor(const char* path)
{
    return std::string(path) + ".saving";
}

// Writes `data` (and, with `keepTail`, the existing file's bytes beyond
// `size`) to the temporary file, then moves it over `path`. Leaves no
// temporary file behind on failure.
static FileResult ReplaceFile(const char* path, const void* data, size_t size, bool keepTail)
{
    // A file the user marked read-only is never replaced: Windows refuses
    // the replacing move by itself, but Wine carries it out.
    DWORD attributes = GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return Failure("It is a folder");
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return Failure("The file is read-only");
    std::string temporary = TemporaryNameFor(path);
    HANDLE out = CreateFileA(temporary.c_str(), GENERIC_WRITE, FILE_SHARE_READ, NULL, CREATE_ALWAYS,
                             FILE_FLAG_SEQUENTIAL_SCAN, NULL);
    if (out == INVALID_HANDLE_VALUE)
        return Failure();
    bool ok = WriteAll(out, data, size) && (!keepTail || CopyTail(path, static_cast<LONGLONG>(size), out)) &&
              FlushFileBuffers(out);
    FileResult result = ok ? Success : Failure();
    CloseHandle(out);
    if (ok && !MoveFileExA(temporary.c_str(), path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        result = Failure();
    if (!result.ok)
        DeleteFileA(temporary.c_str());
    return result;
}

FileResult WriteImageFile(const char* path, const RomImage& image)
{
    return ReplaceFile(path, image.bytes, RomImageSize, true);
}

FileResult ReplaceFileContents(const char* path, const void* data, size_t size)
{
    return ReplaceFile(path, data, size, false);
}
