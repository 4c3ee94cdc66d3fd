// A file system held in memory, for tests: files, folders, links, read-only
// files and devices, and the faults a real disk gives now and then, each
// armed by a test: a read that fails or comes back short, a full disk, a
// flush or a move that fails, a lock held by another program. Time passes
// only when the program waits, so a wait for a lock costs nothing.
#pragma once

#include "platform/file_system.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class MemoryFiles : public FileSystem {
public:
    // ---- What the tests set up and look at ----
    void AddFile(const std::string& path, std::vector<uint8_t> bytes, bool readOnly = false);
    void AddFolder(const std::string& path);
    void AddLink(const std::string& path, const std::string& target);
    void AddDevice(const std::string& path, bool fifo = false); // /dev/zero, or a FIFO: no regular file
    bool Has(const std::string& path) const; // anything of that name, a link too
    // The bytes of the file `path` leads to; empty when there is none.
    std::vector<uint8_t> Bytes(const std::string& path) const;
    // Every name there is, for a test that no file is left behind.
    std::vector<std::string> Names() const;
    // Marks the file changed by another program: a later write time.
    void Touch(const std::string& path);

    // ---- Faults ----
    struct Faults {
        std::string readFails;    // a read of this file fails after `readBefore` bytes
        std::string readShort;    // a read of this file ends after `readBefore` bytes
        size_t readBefore = 0;
        int64_t diskRoom = -1;    // the bytes a write may still put on the disk; -1 no limit
        bool flushFails = false;
        bool moveFails = false;
        std::set<std::string> lockedByOthers; // lock files another program holds locked
        // Called while a write is flushed: another program acting meanwhile.
        void (*duringFlush)(MemoryFiles&) = nullptr;
    };
    Faults faults;

    // ---- FileSystem ----
    FileError Look(const std::string& path, FileFacts* facts) override;
    std::unique_ptr<FileReader> OpenToRead(const std::string& path, FileError* error) override;
    std::unique_ptr<FileWriter> CreateNew(const std::string& path, FileError* error) override;
    FileError Move(const std::string& from, const std::string& to) override;
    FileError Remove(const std::string& path) override;
    bool NameTaken(const std::string& path) override { return Has(path); }
    FileError MakeFolder(const std::string& path) override;
    std::unique_ptr<FileLock> OpenLock(const std::string& path, FileError* error) override;
    std::string FullName(const std::string& path) override;
    std::string FinalName(const std::string& path) override;
    uint32_t Milliseconds() override { return now_; }
    void Sleep(uint32_t milliseconds) override { now_ += milliseconds; }

    struct Node {
        enum Kind { File, Folder, Link, Device, Fifo } kind = File;
        std::vector<uint8_t> bytes;
        bool readOnly = false;
        std::string target; // Link
        uint64_t index = 0;
        uint64_t writeTime = 0;
        bool locked = false; // by this program
    };

private:
    friend class MemoryReader;
    friend class MemoryWriter;
    friend class MemoryLock;
    // The name `path` takes once its links are followed; `path` when it leads nowhere.
    std::string Resolve(const std::string& path) const;
    // The folder a name is in ("" for the current one), and whether it is there.
    bool FolderThere(const std::string& path) const;
    Node& Put(const std::string& path, Node node);

    std::map<std::string, Node> nodes_;
    uint64_t nextIndex_ = 1;
    uint64_t clock_ = 1;
    uint32_t now_ = 0;
};
