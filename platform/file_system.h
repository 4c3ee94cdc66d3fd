// The one seam between the program and its files: the few things a system
// does with them, which the POSIX, the Win32 and the in-memory file systems
// each do their own way. The rules the program keeps on top of them (regular
// files only, never over a read-only file, a save replaced whole, saves of
// one file taking turns) are in file_access.h, file_replace.h and
// save_lock.h, once for every system. Names are UTF-8 everywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// What went wrong in one call, whatever the system.
enum class FileErrorKind {
    None,
    Missing,       // no such file
    MissingFolder, // no folder on the way to it
    Denied,
    InUse,         // another program holds it open without sharing (Windows)
    DiskFull,
    ReadFault,
    WriteFault,
    NotRegular,    // a device, a pipe or the like: a read of it could block or never end
    Fifo,          // a named pipe, where a file of the program's own was asked for
    Link,          // a symbolic link, where a file of the program's own was asked for
    Exists,
    LockHeld,      // another holds the lock
    Folder,        // a folder where a file was asked for
    ReadOnly,      // marked read-only by the user: never replaced
    TooLarge,      // more than the caller's cap
    Other,         // the system's own error `code`
};

struct FileError {
    FileErrorKind problem = FileErrorKind::None;
    uint32_t code = 0; // Other: the system's number for it

    explicit operator bool() const { return problem != FileErrorKind::None; }
};

constexpr FileError NoFileError = {FileErrorKind::None, 0};

enum class FileKind { Missing, Regular, Folder, Other };

// What a name leads to, or what an open file is.
struct FileFacts {
    FileKind kind = FileKind::Missing;
    bool readOnly = false;  // the user's mark: no write bits, or the read-only attribute
    int64_t size = 0;       // Regular: its length in bytes
    uint64_t writeTime = 0; // its last write, in 100 ns steps since 1601 (UTC)
    uint64_t volume = 0;    // the volume and the index together name the file,
    uint64_t index = 0;     // whichever of its names or links led to it
};

// A file open for reading, mapped where the system can.
class FileReader {
public:
    virtual ~FileReader() = default;
    // What the open file is (not what its name leads to now).
    virtual FileError Facts(FileFacts* facts) = 0;
    // Up to `size` bytes from where the last read ended; `*got` 0 at the end.
    virtual FileError Read(void* into, size_t size, size_t* got) = 0;
    // The file's first `size` bytes in place, held while the reader lives;
    // nullptr where the system cannot map it (then Read).
    virtual const uint8_t* Map(size_t size) = 0;
};

// A new file being written.
class FileWriter {
public:
    virtual ~FileWriter() = default;
    virtual FileError Write(const void* data, size_t size) = 0;
    // Everything written on the disk (fsync, FlushFileBuffers).
    virtual FileError Flush() = 0;
};

// A lock file open, and locked or not.
class FileLock {
public:
    virtual ~FileLock() = default; // unlocks and closes
    // Takes the lock without waiting: LockHeld while another holds it.
    virtual FileError TryLock() = 0;
    // Whether the name it was opened by still leads to it.
    virtual bool StillNamed() = 0;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // What `path` leads to, links followed: Missing when there is no file
    // or no folder on the way.
    virtual FileError Look(const std::string& path, FileFacts* facts) = 0;
    // Opens an existing file for reading, without waiting for a pipe's writer.
    virtual std::unique_ptr<FileReader> OpenToRead(const std::string& path, FileError* error) = 0;
    // Creates `path`, a new file: Exists when anything (a link too) has the name.
    virtual std::unique_ptr<FileWriter> CreateNew(const std::string& path, FileError* error) = 0;
    // Moves the file `from` to the name `to` in one step, replacing what is
    // there by name (a link itself, not what it points to), on the disk when
    // it returns. The new file keeps who may read and write the replaced one.
    virtual FileError Move(const std::string& from, const std::string& to) = 0;
    virtual FileError Remove(const std::string& path) = 0;
    // Whether anything has the name `path`: a link too, even one to nothing.
    virtual bool NameTaken(const std::string& path) = 0;
    // Creates the folder `path` in a folder that is there.
    virtual FileError MakeFolder(const std::string& path) = 0;
    // Opens the lock file `path`, creating it when missing; InUse while
    // another save is removing it. Whatever else has the name is refused and
    // left as it is, never followed: Link, Folder, Fifo, or NotRegular.
    virtual std::unique_ptr<FileLock> OpenLock(const std::string& path, FileError* error) = 0;
    // `path` in full from the current folder, "." and ".." taken away by
    // name; empty when the system cannot say.
    virtual std::string FullName(const std::string& path) = 0;
    // The full name of the file `path` leads to, links resolved; empty when
    // it leads to no file.
    virtual std::string FinalName(const std::string& path) = 0;
    // Milliseconds from some start, for waiting; and a wait.
    virtual uint32_t Milliseconds() = 0;
    virtual void Sleep(uint32_t milliseconds) = 0;
};

// The system's own files: POSIX or Win32.
FileSystem& SystemFiles();
