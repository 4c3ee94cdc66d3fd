// What the program asks the system about files by name, for the console tool
// and the saves alike: what a name leads to, whether two names lead to one
// file, a name in full, and whole input files read with their size known
// first. Everything goes through platform/win32.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What became of one file operation; `reason` says why it failed, in words
// fit for a message ("No such file or directory").
struct FileResult {
    bool ok;
    std::string reason;
};

// The last failed system call's error in words. The program's own table
// rather than the system's message text, so a message reads the same on
// every system.
FileResult LastFileError();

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
PathInfo LookAtPath(const char* path);

// Whether `a` and `b` lead to one file: equal names, two links or names of
// it, or names that the file system takes as one (another case on Windows).
bool SameFile(const char* a, const char* b);

// `path` as a full name, from the current folder, "." and ".." taken away by
// name; `path` itself when the system cannot say.
std::string FullPathName(const char* path);

// The full name of the file that `path` leads to, links resolved; `path`
// itself when it leads to no file that opens.
std::string FinalPathName(const char* path);

// An input file, open for reading whole once its size is known.
class InputFile {
public:
    explicit InputFile(const char* path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Whether it opened; why not.
    const FileResult& Opened() const { return opened_; }
    // Its length as the system gave it when it opened.
    int64_t Size() const { return size_; }

    // Reads it from its start to its end into `bytes`, never more than
    // `limit` bytes: `*beyond` tells whether it held more (a file that grew
    // since it opened). `bytes` keeps the capacity it was given, so that a
    // caller can place a large read.
    FileResult ReadAll(std::vector<uint8_t>* bytes, size_t limit, bool* beyond);

private:
    void* handle_;
    FileResult opened_;
    int64_t size_;
};
