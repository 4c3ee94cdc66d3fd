/*
 * Keeps a whole file system in one map from name to node, and hands out readers, writers and locks
 * that act on it as open files would. A reader holds its own copy of the bytes, while a writer and
 * a lock hold a name and look its node up again at each call, so the MemoryFiles must outlive
 * them. A node's index is its identity, by which a lock tells its file from a later one of the
 * same name. Armed faults are consulted inside the same calls the program makes, so its ordinary
 * error paths run.
 */
#include "platform/memory_files.h"

#include <algorithm>
#include <cstring>

MemoryFiles::Node& MemoryFiles::Put(const std::string& path, Node node)
{
    // A node put over an existing name gets a new index too, so it counts as another file. The
    // clock steps at each stamp, so no two stamps are equal.
    node.index = nextIndex_++;
    node.writeTime = clock_++;
    return nodes_[path] = std::move(node);
}

void MemoryFiles::AddFile(const std::string& path, std::vector<uint8_t> bytes, bool readOnly)
{
    Node node;
    node.bytes = std::move(bytes);
    node.readOnly = readOnly;
    Put(path, std::move(node));
}

void MemoryFiles::AddFolder(const std::string& path)
{
    Node node;
    node.kind = Node::Folder;
    Put(path, std::move(node));
}

void MemoryFiles::AddLink(const std::string& path, const std::string& target)
{
    Node node;
    node.kind = Node::Link;
    node.target = target;
    Put(path, std::move(node));
}

void MemoryFiles::AddDevice(const std::string& path, bool fifo)
{
    Node node;
    node.kind = fifo ? Node::Fifo : Node::Device;
    Put(path, std::move(node));
}

bool MemoryFiles::Has(const std::string& path) const
{
    // Links are not followed, so a link to nothing counts as there; CreateNew and MakeFolder rely
    // on this to refuse a taken name.
    return nodes_.count(path) != 0;
}

std::vector<uint8_t> MemoryFiles::Bytes(const std::string& path) const
{
    const auto found = nodes_.find(Resolve(path));
    // A folder, a device and an empty file all give the same empty answer; Look tells them apart.
    return found == nodes_.end() || found->second.kind != Node::File ? std::vector<uint8_t>() : found->second.bytes;
}

std::vector<std::string> MemoryFiles::Names() const
{
    std::vector<std::string> names;
    for (const auto& node : nodes_)
        names.push_back(node.first);
    return names;
}

void MemoryFiles::Touch(const std::string& path)
{
    const auto found = nodes_.find(Resolve(path));
    // Only the time moves on, not the bytes, so a comparison with an earlier state gives
    // OtherTime.
    if (found != nodes_.end())
        found->second.writeTime = clock_++;
}

std::string MemoryFiles::Resolve(const std::string& path) const
{
    std::string name = path;
    // The limit on hops ends a ring of links, and the name returned is then still a link. Only the
    // whole name is looked up, so a link in its folder part is not followed, and a target must be
    // written just as the map holds it.
    for (int hops = 0; hops < 40; ++hops) {
        const auto found = nodes_.find(name);
        if (found == nodes_.end() || found->second.kind != Node::Link)
            return name;
        name = found->second.target;
    }
    return name;
}

bool MemoryFiles::FolderThere(const std::string& path) const
{
    const std::string::size_type slash = path.rfind('/');
    // A bare name, or one right under the root, needs no folder node; "/a/b" needs "/a" to be a
    // folder or to lead to one.
    if (slash == std::string::npos || slash == 0)
        return true;
    const auto found = nodes_.find(Resolve(path.substr(0, slash)));
    return found != nodes_.end() && found->second.kind == Node::Folder;
}

FileError MemoryFiles::Look(const std::string& path, FileFacts* facts)
{
    *facts = FileFacts();
    const auto found = nodes_.find(Resolve(path));
    // A missing file is no error: the facts stay at their defaults, whose kind is Missing.
    if (found == nodes_.end())
        return NoFileError;
    const Node& node = found->second;
    facts->kind = node.kind == Node::File     ? FileKind::Regular
                  : node.kind == Node::Folder ? FileKind::Folder
                                              : FileKind::Other;
    facts->readOnly = node.readOnly;
    facts->size = node.kind == Node::File ? static_cast<int64_t>(node.bytes.size()) : 0;
    facts->writeTime = node.writeTime;
    // There is one volume, so the index alone tells two files apart.
    facts->volume = 1;
    facts->index = node.index;
    return NoFileError;
}

// Reads a copy of the file taken when it opened, as an open file keeps its
// bytes when its name is given to another.
class MemoryReader : public FileReader {
public:
    MemoryReader(MemoryFiles& files, const std::string& name, const MemoryFiles::Node& node)
        : bytes_(node.bytes), name_(name)
    {
        files.Look(name, &facts_);
        // Faults are taken over once, at opening; arming one later does not affect a reader
        // already open.
        const MemoryFiles::Faults& faults = files.faults;
        if (name == faults.readFails || name == faults.readShort) {
            limit_ = faults.readBefore;
            fails_ = name == faults.readFails;
        }
    }

    FileError Facts(FileFacts* facts) override
    {
        *facts = facts_;
        return NoFileError;
    }

    FileError Read(void* into, size_t size, size_t* got) override
    {
        *got = 0;
        // With 10 bytes, `readBefore` 4 and reads of 8, the first read gives 4 bytes. The second
        // fails if the name is in `readFails`, or gives 0 bytes, the end, if it is in `readShort`.
        // A limit at or past the file's length changes nothing.
        const size_t end = std::min(bytes_.size(), limit_);
        if (position_ >= end && fails_ && end < bytes_.size())
            return {FileErrorKind::ReadFault, 0};
        const size_t count = std::min(size, end - std::min(end, position_));
        if (count > 0)
            std::memcpy(into, bytes_.data() + position_, count);
        position_ += count;
        *got = count;
        return NoFileError;
    }

    // Mapped only when no fault is armed for it, so that a test of a fault
    // reads.
    const uint8_t* Map(size_t size) override
    {
        return limit_ == SIZE_MAX && size <= bytes_.size() ? bytes_.data() : nullptr;
    }

private:
    std::vector<uint8_t> bytes_;
    std::string name_;
    FileFacts facts_;
    size_t position_ = 0;
    size_t limit_ = SIZE_MAX;
    bool fails_ = false;
};

std::unique_ptr<FileReader> MemoryFiles::OpenToRead(const std::string& path, FileError* error)
{
    const std::string name = Resolve(path);
    const auto found = nodes_.find(name);
    if (found == nodes_.end()) {
        *error = {FolderThere(name) ? FileErrorKind::Missing : FileErrorKind::MissingFolder, 0};
        return nullptr;
    }
    if (found->second.kind == Node::Folder) {
        *error = {FileErrorKind::Denied, 0};
        return nullptr;
    }
    // A device or a FIFO opens as well, with no bytes; the reader's Facts show the kind Other, by
    // which the caller can refuse it.
    return std::make_unique<MemoryReader>(*this, name, found->second);
}

class MemoryWriter : public FileWriter {
public:
    MemoryWriter(MemoryFiles& files, std::string name) : files_(files), name_(std::move(name)) {}

    FileError Write(const void* data, size_t size) override
    {
        int64_t& room = files_.faults.diskRoom;
        // Looked up at each write, as the node may have been removed or moved away since the last
        // one; the write then fails instead of making the file again.
        const auto found = files_.nodes_.find(name_);
        if (found == files_.nodes_.end())
            return {FileErrorKind::WriteFault, 0};
        // The room is shared by all writers and runs down: with 10 left, two writes of 6 put 6 and
        // then 4 bytes, and the second reports DiskFull with its 4 bytes left in the file.
        const size_t fits = room < 0 ? size : std::min(size, static_cast<size_t>(room));
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        found->second.bytes.insert(found->second.bytes.end(), bytes, bytes + fits);
        found->second.writeTime = files_.clock_++;
        if (room >= 0)
            room -= static_cast<int64_t>(fits);
        return fits < size ? FileError{FileErrorKind::DiskFull, 0} : NoFileError;
    }

    FileError Flush() override
    {
        if (files_.faults.duringFlush != nullptr) {
            auto act = files_.faults.duringFlush;
            // Disarmed before the call, so the action runs once even if it flushes a file itself.
            files_.faults.duringFlush = nullptr;
            act(files_);
        }
        return files_.faults.flushFails ? FileError{FileErrorKind::WriteFault, 0} : NoFileError;
    }

private:
    MemoryFiles& files_;
    std::string name_;
};

std::unique_ptr<FileWriter> MemoryFiles::CreateNew(const std::string& path, FileError* error)
{
    if (Has(path)) {
        *error = {FileErrorKind::Exists, 0};
        return nullptr;
    }
    if (!FolderThere(path)) {
        *error = {FileErrorKind::MissingFolder, 0};
        return nullptr;
    }
    Put(path, Node());
    return std::make_unique<MemoryWriter>(*this, path);
}

FileError MemoryFiles::Move(const std::string& from, const std::string& to)
{
    const auto source = nodes_.find(from);
    if (source == nodes_.end())
        return {FileErrorKind::Missing, 0};
    // Every refusal comes before the source node is taken out, so a failed move leaves both names
    // as they were.
    if (faults.moveFails)
        return {FileErrorKind::Denied, 0};
    const auto replaced = nodes_.find(to);
    if (replaced != nodes_.end() && replaced->second.kind == Node::Folder)
        return {FileErrorKind::Denied, 0};
    Node node = std::move(source->second);
    nodes_.erase(source);
    // The read-only mark belongs to the replaced file's access, which the new file takes over.
    if (replaced != nodes_.end() && replaced->second.kind == Node::File)
        node.readOnly = replaced->second.readOnly;
    // The node brings its own index and write time along, so `to` now names another file, and a
    // lock opened on the replaced one is no longer StillNamed.
    nodes_[to] = std::move(node);
    return NoFileError;
}

FileError MemoryFiles::Remove(const std::string& path)
{
    const auto found = nodes_.find(path);
    if (found == nodes_.end())
        return {FileErrorKind::Missing, 0};
    if (found->second.kind == Node::Folder)
        return {FileErrorKind::Denied, 0};
    nodes_.erase(found);
    return NoFileError;
}

class MemoryLock : public FileLock {
public:
    MemoryLock(MemoryFiles& files, std::string name, uint64_t index)
        : files_(files), name_(std::move(name)), index_(index)
    {
    }
    ~MemoryLock() override
    {
        if (!held_)
            return;
        // Searched by index, not by name: the lock file may have been moved, or another may have
        // its name by now, whose lock must stay.
        for (auto& node : files_.nodes_)
            if (node.second.index == index_)
                node.second.locked = false;
    }

    FileError TryLock() override
    {
        const auto found = files_.nodes_.find(name_);
        // The mark sits on the node, so two locks opened on one file shut each other out within
        // the program too.
        if (files_.faults.lockedByOthers.count(name_) != 0 || (found != files_.nodes_.end() && found->second.locked))
            return {FileErrorKind::LockHeld, 0};
        // When the name has gone or leads to another, unlocked file, the call succeeds but marks
        // nothing. A caller must therefore ask StillNamed after taking the lock.
        if (found != files_.nodes_.end() && found->second.index == index_)
            found->second.locked = held_ = true;
        return NoFileError;
    }

    bool StillNamed() override
    {
        const auto found = files_.nodes_.find(name_);
        // A lock file removed and created again has a new index, so the name alone would not do.
        return found != files_.nodes_.end() && found->second.index == index_;
    }

private:
    MemoryFiles& files_;
    std::string name_;
    uint64_t index_;
    bool held_ = false;
};

std::unique_ptr<FileLock> MemoryFiles::OpenLock(const std::string& path, FileError* error)
{
    // Not resolved first, so that a link is found as a link and refused below.
    auto found = nodes_.find(path);
    if (found == nodes_.end()) {
        if (!FolderThere(path)) {
            *error = {FileErrorKind::MissingFolder, 0};
            return nullptr;
        }
        // The new lock file is an empty regular file, and it stays when the lock is closed;
        // removing it is up to the caller.
        Put(path, Node());
        found = nodes_.find(path);
    }
    switch (found->second.kind) {
    case Node::File: return std::make_unique<MemoryLock>(*this, path, found->second.index);
    case Node::Folder: *error = {FileErrorKind::Folder, 0}; break;
    case Node::Link: *error = {FileErrorKind::Link, 0}; break;
    case Node::Fifo: *error = {FileErrorKind::Fifo, 0}; break;
    case Node::Device: *error = {FileErrorKind::NotRegular, 0}; break;
    }
    return nullptr;
}

// Names are kept as they are given: the current folder is the root.
std::string MemoryFiles::FullName(const std::string& path)
{
    return path.empty() || path[0] == '/' ? path : "/" + path;
}

std::string MemoryFiles::FinalName(const std::string& path)
{
    const std::string name = Resolve(path);
    // A link to nothing resolves to a name without a node, hence the empty answer.
    return nodes_.count(name) != 0 ? name : std::string();
}

FileError MemoryFiles::MakeFolder(const std::string& path)
{
    if (Has(path))
        return {FileErrorKind::Exists, 0};
    if (!FolderThere(path))
        return {FileErrorKind::MissingFolder, 0};
    AddFolder(path);
    return NoFileError;
}
