#include "rom/image_file.h"

#include "rom/file_handles.h"
#include "rom/save_lock.h"
#include "platform/win32_names.h"

#include <cstring>

// Copy buffer for the part of an existing file that lies beyond the image.
static uint8_t TailBuffer[64 * 1024];

// How many names a save tries for its temporary file before it gives up.
static const int TemporaryNameCount = 10;

static FileResult Failure()
{
    return LastFileError();
}

static FileResult Failure(const char* reason)
{
    return {false, reason};
}

static const FileResult Success = {true, std::string()};

// A FILETIME as one number of 100 ns steps.
static uint64_t WriteTimeOf(const FILETIME& time)
{
    return static_cast<uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
}

// Reads `file` on from where it stands to its end and sets `state` to the
// whole file: `count` bytes before with checksum `checksum`, those read
// here, and its last write time.
static bool FinishState(HANDLE file, uint32_t checksum, LONGLONG count, FileState* state)
{
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file, TailBuffer, sizeof TailBuffer, &got, NULL))
            return false;
        if (got == 0)
            break;
        checksum = ContinueChecksum(checksum, TailBuffer, got);
        count += got;
    }
    FILETIME written;
    if (!GetFileTime(file, NULL, NULL, &written))
        return false;
    *state = FileState{true, count, WriteTimeOf(written), checksum};
    return true;
}

FileResult ReadImageFile(const char* path, RomImage& image, FileState* state)
{
    std::memset(image.bytes, 0, RomImageSize);
    if (state)
        *state = AbsentFile;
    HANDLE file = OpenForReading(path);
    if (file == INVALID_HANDLE_VALUE)
        return Failure();
    LARGE_INTEGER size;
    DWORD read = 0;
    FileResult result = Success;
    if (!GetFileSizeEx(file, &size) || !ReadFile(file, image.bytes, RomImageSize, &read, NULL))
        result = Failure();
    else if (read < (size.QuadPart < RomImageSize ? size.QuadPart : RomImageSize))
        result = Failure("The file could not be read whole");
    else if (state && !FinishState(file, ContinueChecksum(0, image.bytes, read), read, state))
        result = Failure();
    CloseHandle(file);
    if (!result.ok) {
        std::memset(image.bytes, 0, RomImageSize);
        if (state)
            *state = AbsentFile;
    }
    return result;
}

FileResult ReadFileState(const char* path, FileState* state)
{
    *state = AbsentFile;
    HANDLE file = OpenForReading(path);
    if (file == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? Success : Failure();
    }
    FileResult result = FinishState(file, 0, 0, state) ? Success : Failure();
    CloseHandle(file);
    if (!result.ok)
        *state = AbsentFile;
    return result;
}

FileResult ReadWholeFile(const char* path, std::string* contents, bool* missing)
{
    contents->clear();
    if (missing)
        *missing = false;
    HANDLE file = OpenForReading(path);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (missing)
            *missing = error == ERROR_FILE_NOT_FOUND;
        return Failure();
    }
    FileResult result = Success;
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file, TailBuffer, sizeof TailBuffer, &got, NULL)) {
            result = Failure();
            break;
        }
        if (got == 0)
            break;
        contents->append(reinterpret_cast<const char*>(TailBuffer), got);
    }
    CloseHandle(file);
    if (!result.ok)
        contents->clear();
    return result;
}

FileChange FileChangeSince(const char* path, const FileState& remembered)
{
    FileState now;
    if (!ReadFileState(path, &now).ok)
        return FileChange::Unreadable;
    return CompareFileStates(remembered, now);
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
// missing or no longer. Adds the bytes copied to `checksum` and `count`.
static bool CopyTail(const char* path, LONGLONG from, HANDLE out, uint32_t* checksum, LONGLONG* count)
{
    HANDLE in = OpenForReading(path);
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
            *checksum = ContinueChecksum(*checksum, TailBuffer, got);
            *count += got;
            left -= got;
        }
    }
    CloseHandle(in);
    return ok;
}

std::string TemporaryNameFor(const char* path, int attempt)
{
    std::string name = std::string(path) + ".saving";
    return attempt == 0 ? name : name + "." + std::to_string(attempt);
}

// Whether `path` names a device, a pipe or the like, which is never replaced.
static bool IsSpecialFile(const char* path)
{
    HANDLE file = OpenForReading(path);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_OPEN_FAILED;
    CloseHandle(file);
    return false;
}

// Creates the save's own temporary file beside `target`: a new file, never
// one that a name already held, under the first free of its names. Sets
// `attempt` to the name it took.
static HANDLE CreateTemporaryFile(const std::string& target, int& attempt)
{
    for (attempt = 0; attempt < TemporaryNameCount; ++attempt) {
        HANDLE file = CreateFileUtf8(TemporaryNameFor(target.c_str(), attempt).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                  NULL, CREATE_NEW, FILE_FLAG_SEQUENTIAL_SCAN, NULL);
        DWORD error = GetLastError();
        if (file != INVALID_HANDLE_VALUE || (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS))
            return file;
    }
    SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
}

// Moves the finished temporary file over each earlier temporary name in
// turn, from the last before its own to the first. Under the save lock every
// file found there is stale, left by a save that was cut short: it is so
// replaced by name, without following it, and temporary files never pile
// up; no other save's live file is ever touched. A name that cannot be
// replaced (a folder, a read-only file) is passed by. Returns the name the
// file has now.
static std::string ReclaimTemporaryNames(const std::string& target, int attempt)
{
    std::string current = TemporaryNameFor(target.c_str(), attempt);
    while (attempt-- > 0) {
        std::string earlier = TemporaryNameFor(target.c_str(), attempt);
        if (MoveFileExUtf8(current.c_str(), earlier.c_str(), MOVEFILE_REPLACE_EXISTING))
            current = earlier;
    }
    return current;
}

// What a write checks and learns about the file it replaces: with
// `expected`, the file must still be so; `change` tells how it is not.
// `written` receives the new file's state.
struct ReplaceCheck {
    const FileState* expected;
    FileChange* change;
    FileState* written;
};

// Whether the file is no longer what `check` expects; then `result` says so.
static bool ChangedMeanwhile(const char* path, const ReplaceCheck& check, FileResult& result)
{
    if (check.expected == nullptr)
        return false;
    *check.change = FileChangeSince(path, *check.expected);
    if (*check.change == FileChange::None)
        return false;
    result = Failure(FileChangeText(*check.change));
    return true;
}

// Writes `data` (and, with `keepTail`, the existing file's bytes beyond
// `size`) to a temporary file, then moves it over the file `path` leads to.
// Leaves no temporary file of its own behind on failure.
static FileResult ReplaceFile(const char* path, const void* data, size_t size, bool keepTail,
                              const ReplaceCheck& check)
{
    FileResult result = Success;
    const std::string target = FinalPathName(path);
    // Held until the new file is in place and read back: another save of the
    // file waits, so that no save looks, writes or moves while this one does.
    SaveLock lock(target);
    if (!lock.Held().ok)
        return lock.Held();
    // Before anything is written: another program's work is never overwritten unasked.
    if (ChangedMeanwhile(path, check, result))
        return result;
    if (IsSpecialFile(target.c_str()))
        return Failure("It is not a regular file");
    // A file the user marked read-only is never replaced: Windows refuses
    // the replacing move by itself, but Wine carries it out.
    DWORD attributes = GetFileAttributesUtf8(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return Failure("It is a folder");
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return Failure("The file is read-only");
    int attempt = 0;
    HANDLE out = CreateTemporaryFile(target, attempt);
    if (out == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_EXISTS ? Failure("Every name for the temporary file is taken")
                                                   : Failure();
    uint32_t checksum = ContinueChecksum(0, data, size);
    LONGLONG count = static_cast<LONGLONG>(size);
    bool ok = WriteAll(out, data, size) &&
              (!keepTail || CopyTail(target.c_str(), static_cast<LONGLONG>(size), out, &checksum, &count)) &&
              FlushFileBuffers(out);
    if (!ok)
        result = Failure();
    CloseHandle(out);
    // Once more just before the move, for a change made while this one was written.
    if (ok && ChangedMeanwhile(path, check, result))
        ok = false;
    std::string temporary = TemporaryNameFor(target.c_str(), attempt);
    if (ok) {
        temporary = ReclaimTemporaryNames(target, attempt);
        if (!MoveFileExUtf8(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            result = Failure();
    }
    if (!result.ok) {
        DeleteFileUtf8(temporary.c_str());
        return result;
    }
    // Success only for a file that holds this write's bytes, which a program
    // that takes no lock (a hex editor) could have replaced meanwhile.
    FileState written;
    if (!ReadFileState(target.c_str(), &written).ok || !written.present || written.size != count ||
        written.checksum != checksum)
        return Failure("The file was changed by another program while it was saved");
    if (check.written != nullptr)
        *check.written = written;
    return result;
}

FileResult WriteImageFile(const char* path, const RomImage& image, FileState* written)
{
    return ReplaceFile(path, image.bytes, RomImageSize, true, ReplaceCheck{nullptr, nullptr, written});
}

FileResult WriteImageFileIfUnchanged(const char* path, const RomImage& image, FileState& known,
                                     FileChange& change)
{
    change = FileChange::None;
    FileState written = known;
    FileResult result = ReplaceFile(path, image.bytes, RomImageSize, true, ReplaceCheck{&known, &change, &written});
    if (result.ok)
        known = written;
    return result;
}

FileResult ReplaceFileContents(const char* path, const void* data, size_t size)
{
    return ReplaceFile(path, data, size, false, ReplaceCheck{nullptr, nullptr, nullptr});
}
