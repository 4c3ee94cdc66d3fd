// What the program asks of files by name, for the core and both shells: what
// a name leads to, whether two names lead to one file, a name in full, and a
// whole file read under a cap. Regular files only: a device, a pipe or a
// socket is never read, so that no read can block or run on without end.
#pragma once

#include "platform/file_system.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// What became of one file operation; `reason` says why it failed, in words
// fit for a message ("No such file or directory"), and `kind` what it was,
// for a caller that words it its own way.
struct FileResult {
    bool ok;
    std::string reason;
    FileErrorKind kind = FileErrorKind::None;
};

// `error` in words: the program's own table rather than the system's
// message text, so that a message reads the same on every system.
std::string FileErrorText(const FileError& error);
FileResult FailedWith(const FileError& error);

// Whether `error` says there is no such file, or no folder on its way.
bool IsMissing(const FileError& error);

enum class PathKind {
    Missing,     // no file and no folder of that name (or no folder on its way)
    RegularFile, // a file on a disk, which `size` gives
    Folder,
    OtherFile,   // a device, a pipe or the like: a read of it could block or never end
    Unknown,     // it could not be looked at; `reason` says why
};

struct PathInfo {
    PathKind kind;
    int64_t size;       // RegularFile: its length in bytes
    std::string reason; // Unknown: why
};

// What `path` leads to now, links followed.
PathInfo LookAtPath(const char* path, FileSystem& files = SystemFiles());

// Whether `a` and `b` lead to one file: equal names, two links or names of
// it, or names that the file system takes as one (another case on Windows).
bool SameFile(const char* a, const char* b, FileSystem& files = SystemFiles());

// `path` as a full name, from the current folder, "." and ".." taken away by
// name; `path` itself when the system cannot say.
std::string FullPathName(const char* path, FileSystem& files = SystemFiles());

// The full name of the file that `path` leads to, links resolved; `path`
// itself when it leads to no file that opens.
std::string FinalPathName(const char* path, FileSystem& files = SystemFiles());

// The longest name a file may have in its folder, in bytes of UTF-8: 255 on
// POSIX systems, and on Windows 255 UTF-16 units, never fewer than the bytes.
constexpr size_t LongestFileName = 255;

// The name of a file of the program's own beside `path` (a lock file, a
// temporary file): `path` with `suffix` added, its last part shortened where
// that would be longer than LongestFileName and a checksum of the whole part
// put in, so that every name has its own, the same each time.
std::string NameBeside(const std::string& path, const std::string& suffix);

// The bytes of a whole file, in place where the system maps files, else read.
class FileBytes {
public:
    FileBytes() = default;
    const uint8_t* data() const { return data_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // What the file was when it was read.
    const FileFacts& Facts() const { return facts_; }
    std::vector<uint8_t> Copy() const { return std::vector<uint8_t>(data_, data_ + size_); }

private:
    friend FileResult ReadWholeFile(const char*, uint64_t, FileBytes*, bool*, FileSystem&);
    std::unique_ptr<FileReader> reader_; // holds a mapping
    std::vector<uint8_t> held_;          // or the bytes read
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    FileFacts facts_;
};

// The whole of the regular file `path` in `bytes`, never more than `cap`
// bytes: a file over it fails unread (TooLarge; Facts() gives its size),
// and `*grew` tells that one grew past it while it was read. Fails and
// leaves `bytes` empty when it cannot be opened or read, or comes back short.
FileResult ReadWholeFile(const char* path, uint64_t cap, FileBytes* bytes, bool* grew = nullptr,
                         FileSystem& files = SystemFiles());

// The whole of the small file `path` (a table file, say) in `contents`. A
// file that cannot be opened or read fails and leaves `contents` empty;
// `missing` says whether that was because there is no such file.
FileResult ReadWholeFile(const char* path, std::string* contents, bool* missing = nullptr,
                         FileSystem& files = SystemFiles());

// Creates the folder `path` and every folder on its way that is missing;
// one that is there already is fine.
FileResult MakeFolders(const std::string& path, FileSystem& files = SystemFiles());

// Opens the regular file `path` for reading: a folder is Denied (as Windows
// has it), a device, a pipe or the like NotRegular. Sets `facts` to what the open file is.
std::unique_ptr<FileReader> OpenRegularFile(const char* path, FileFacts* facts, FileError* error,
                                            FileSystem& files = SystemFiles());
