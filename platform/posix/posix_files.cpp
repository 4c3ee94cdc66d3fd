// The file system over POSIX. Windows rules the program's files rely on are
// kept even when running as root: a file whose write bits are all clear is
// read-only. Names are taken as Wine takes them: a symbolic link is followed
// when a file is opened or looked at, and a move or a remove acts on the
// link itself.
#include "platform/file_system.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

FileError ErrorFromErrno(int error)
{
    switch (error) {
    case ENOENT: return {FileErrorKind::Missing, 0};
    case ENOTDIR: return {FileErrorKind::MissingFolder, 0};
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return {FileErrorKind::Denied, 0};
    case EEXIST: return {FileErrorKind::Exists, 0};
    case ENOSPC:
    case EFBIG:
    case EDQUOT: return {FileErrorKind::DiskFull, 0};
    case ENXIO:
    case ENODEV: return {FileErrorKind::NotRegular, 0};
    default: return {FileErrorKind::WriteFault, 0};
    }
}

FileError LastErrno()
{
    return ErrorFromErrno(errno);
}

// Seconds from the Windows epoch (1601) to the POSIX one (1970).
const uint64_t EpochDistanceSeconds = 11644473600ull;

uint64_t TicksOf(const struct timespec& time)
{
    return (static_cast<uint64_t>(time.tv_sec) + EpochDistanceSeconds) * 10000000ull +
           static_cast<uint64_t>(time.tv_nsec) / 100;
}

FileFacts FactsOf(const struct stat& info)
{
    FileFacts facts;
    facts.kind = S_ISREG(info.st_mode) ? FileKind::Regular : S_ISDIR(info.st_mode) ? FileKind::Folder : FileKind::Other;
    facts.readOnly = (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    facts.size = S_ISREG(info.st_mode) ? static_cast<int64_t>(info.st_size) : 0;
    facts.writeTime = TicksOf(info.st_mtim);
    facts.volume = static_cast<uint64_t>(info.st_dev);
    facts.index = static_cast<uint64_t>(info.st_ino);
    return facts;
}

class PosixReader : public FileReader {
public:
    explicit PosixReader(int fd) : fd_(fd) {}
    ~PosixReader() override
    {
        if (mapped_ != nullptr)
            munmap(mapped_, mappedSize_);
        close(fd_);
    }

    FileError Facts(FileFacts* facts) override
    {
        struct stat info;
        if (fstat(fd_, &info) != 0)
            return LastErrno();
        *facts = FactsOf(info);
        return NoFileError;
    }

    FileError Read(void* into, size_t size, size_t* got) override
    {
        *got = 0;
        for (;;) {
            const ssize_t count = read(fd_, into, size);
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0)
                return {FileErrorKind::ReadFault, 0};
            *got = static_cast<size_t>(count);
            return NoFileError;
        }
    }

    const uint8_t* Map(size_t size) override
    {
        if (mapped_ != nullptr)
            return size <= mappedSize_ ? static_cast<const uint8_t*>(mapped_) : nullptr;
        if (size == 0)
            return nullptr;
        void* at = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd_, 0);
        if (at == MAP_FAILED)
            return nullptr;
        mapped_ = at;
        mappedSize_ = size;
        return static_cast<const uint8_t*>(mapped_);
    }

private:
    int fd_;
    void* mapped_ = nullptr;
    size_t mappedSize_ = 0;
};

class PosixWriter : public FileWriter {
public:
    explicit PosixWriter(int fd) : fd_(fd) {}
    ~PosixWriter() override { close(fd_); }

    FileError Write(const void* data, size_t size) override
    {
        const char* bytes = static_cast<const char*>(data);
        while (size > 0) {
            const ssize_t put = write(fd_, bytes, size);
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                return put < 0 ? LastErrno() : FileError{FileErrorKind::DiskFull, 0};
            bytes += put;
            size -= static_cast<size_t>(put);
        }
        return NoFileError;
    }

    FileError Flush() override { return fsync(fd_) == 0 ? NoFileError : LastErrno(); }

private:
    int fd_;
};

// The lock is an open file description lock on the lock file's first byte:
// it belongs to this open file, whatever other descriptors of the same file
// are opened and closed meanwhile, and it meets the locks Wine takes for the
// Windows program.
class PosixLock : public FileLock {
public:
    PosixLock(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
    ~PosixLock() override { close(fd_); }

    FileError TryLock() override
    {
        struct flock range;
        std::memset(&range, 0, sizeof range);
        range.l_type = F_WRLCK;
        range.l_whence = SEEK_SET;
        range.l_start = 0;
        range.l_len = 1;
        while (fcntl(fd_, F_OFD_SETLK, &range) != 0) {
            if (errno == EINTR)
                continue;
            return errno == EAGAIN || errno == EACCES ? FileError{FileErrorKind::LockHeld, 0} : LastErrno();
        }
        return NoFileError;
    }

    bool StillNamed() override
    {
        struct stat open, named;
        return fstat(fd_, &open) == 0 && stat(name_.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
               open.st_ino == named.st_ino;
    }

private:
    int fd_;
    std::string name_;
};

// Windows tells a missing folder from a missing file.
FileError MissingOrNoFolder(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    struct stat info;
    if (slash != std::string::npos &&
        !(stat(path.substr(0, slash + 1).c_str(), &info) == 0 && S_ISDIR(info.st_mode)))
        return {FileErrorKind::MissingFolder, 0};
    return {FileErrorKind::Missing, 0};
}

// Opens `path` with `flags`, without waiting for a FIFO's writer.
int OpenFile(const std::string& path, int flags, FileError* error)
{
    const int fd = open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) {
        *error = errno == ENOENT ? MissingOrNoFolder(path) : LastErrno();
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// Makes a rename durable by flushing the folder that holds `path`.
void FlushFolderOf(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

class PosixFiles : public FileSystem {
public:
    FileError Look(const std::string& path, FileFacts* facts) override
    {
        struct stat info;
        *facts = FileFacts();
        if (stat(path.c_str(), &info) == 0) {
            *facts = FactsOf(info);
            return NoFileError;
        }
        return errno == ENOENT || errno == ENOTDIR ? NoFileError : LastErrno();
    }

    std::unique_ptr<FileReader> OpenToRead(const std::string& path, FileError* error) override
    {
        struct stat info;
        // A folder opens for reading under POSIX; not here, as on Windows.
        if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            *error = {FileErrorKind::Denied, 0};
            return nullptr;
        }
        const int fd = OpenFile(path, O_RDONLY, error);
        return fd < 0 ? nullptr : std::make_unique<PosixReader>(fd);
    }

    std::unique_ptr<FileWriter> CreateNew(const std::string& path, FileError* error) override
    {
        const int fd = OpenFile(path, O_WRONLY | O_CREAT | O_EXCL, error);
        return fd < 0 ? nullptr : std::make_unique<PosixWriter>(fd);
    }

    FileError Move(const std::string& from, const std::string& to) override
    {
        struct stat source, replaced;
        if (lstat(from.c_str(), &source) != 0)
            return LastErrno();
        // The file that takes another's place keeps who may read and write
        // it: its permission bits and, where this process may give it away
        // (as root), its owner and group. Windows keeps such rules with the
        // folder instead.
        if (lstat(to.c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode) && S_ISREG(source.st_mode)) {
            const bool ownerKept = lchown(from.c_str(), replaced.st_uid, replaced.st_gid) == 0;
            (void)ownerKept; // another user's file keeps this user as its owner
            chmod(from.c_str(), replaced.st_mode & 0777);
        }
        if (rename(from.c_str(), to.c_str()) != 0)
            return LastErrno();
        FlushFolderOf(to);
        return NoFileError;
    }

    FileError Remove(const std::string& path) override
    {
        return unlink(path.c_str()) == 0 ? NoFileError : LastErrno();
    }

    bool NameTaken(const std::string& path) override
    {
        struct stat info;
        return lstat(path.c_str(), &info) == 0;
    }

    FileError MakeFolder(const std::string& path) override
    {
        return mkdir(path.c_str(), 0777) == 0 ? NoFileError : LastErrno();
    }

    std::unique_ptr<FileLock> OpenLock(const std::string& path, FileError* error) override
    {
        // Not following a link and not waiting for a pipe's other end; what
        // the name holds is looked at once it is open, so that nothing put
        // there meanwhile is taken for the lock file.
        const int fd = OpenFile(path, O_RDWR | O_CREAT | O_NOFOLLOW, error);
        struct stat info;
        if (fd < 0) {
            if (lstat(path.c_str(), &info) == 0 && (S_ISLNK(info.st_mode) || S_ISDIR(info.st_mode)))
                *error = {S_ISLNK(info.st_mode) ? FileErrorKind::Link : FileErrorKind::Folder, 0};
            return nullptr;
        }
        const bool looked = fstat(fd, &info) == 0;
        if (!looked || !S_ISREG(info.st_mode)) {
            close(fd);
            *error = {looked && S_ISFIFO(info.st_mode) ? FileErrorKind::Fifo : FileErrorKind::NotRegular, 0};
            return nullptr;
        }
        return std::make_unique<PosixLock>(fd, path);
    }

    // As Windows does, the full name is made from the name and the current
    // folder alone: "." and ".." are taken away by name, and links are not
    // looked at.
    std::string FullName(const std::string& path) override
    {
        if (path.empty())
            return std::string();
        std::string name = path;
        if (name[0] != '/') {
            char* folder = getcwd(nullptr, 0);
            if (folder == nullptr)
                return std::string();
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
                const std::string::size_type slash = full.rfind('/');
                full.erase(slash == std::string::npos ? 0 : slash);
            } else if (!part.empty() && part != ".") {
                full += "/" + part;
            }
            start = end + 1;
        }
        return full.empty() ? "/" : full;
    }

    // The name the system holds for the open file, links resolved, of any length.
    std::string FinalName(const std::string& path) override
    {
        const int fd = open(path.c_str(), O_PATH | O_CLOEXEC);
        if (fd < 0)
            return std::string();
        char link[32];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        std::string name(256, '\0');
        ssize_t length = 0;
        while ((length = readlink(link, &name[0], name.size())) == static_cast<ssize_t>(name.size()))
            name.resize(name.size() * 2);
        close(fd);
        if (length <= 0)
            return std::string();
        name.resize(static_cast<size_t>(length));
        return name;
    }

    uint32_t Milliseconds() override
    {
        struct timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u +
                                     static_cast<uint64_t>(now.tv_nsec) / 1000000u);
    }

    void Sleep(uint32_t milliseconds) override
    {
        struct timespec left = {static_cast<time_t>(milliseconds / 1000),
                                static_cast<long>(milliseconds % 1000) * 1000000L};
        while (nanosleep(&left, &left) != 0 && errno == EINTR) {
        }
    }
};

}  // namespace

FileSystem& SystemFiles()
{
    static PosixFiles files;
    return files;
}
