/*
 * Answers questions about files by name through the FileSystem it is given, and turns a FileError
 * into a FileResult with words and a kind. Reading takes one path: OpenRegularFile opens the file
 * and checks what it is, the capped ReadWholeFile maps it or reads it into FileBytes, and the
 * string overload copies the bytes out of that. Nothing is remembered between calls, so an answer
 * holds for the moment of the look.
 */
#include "platform/file_access.h"

#include "platform/file_state.h"

#include <cstdio>
#include <cstring>

std::string FileErrorText(const FileError& error)
{
    switch (error.problem) {
    case FileErrorKind::None: return std::string();
    case FileErrorKind::Missing: return "No such file or directory";
    case FileErrorKind::MissingFolder: return "No such folder";
    case FileErrorKind::Denied: return "Permission denied";
    case FileErrorKind::InUse: return "The file is in use by another program";
    case FileErrorKind::DiskFull: return "No space left on the disk";
    case FileErrorKind::ReadFault: return "Read error";
    case FileErrorKind::WriteFault: return "Write error";
    case FileErrorKind::NotRegular: return "It is not a regular file";
    case FileErrorKind::Fifo: return "It is a FIFO (a named pipe)";
    case FileErrorKind::Link: return "It is a symbolic link";
    case FileErrorKind::Exists: return "The file already exists";
    case FileErrorKind::LockHeld: return "The file is locked by another program";
    case FileErrorKind::Folder: return "It is a folder";
    case FileErrorKind::ReadOnly: return "The file is read-only";
    case FileErrorKind::TooLarge: return "It is larger than such a file may be";
    case FileErrorKind::Other: break;
    }
    // Reached for Other, where the code is the one detail left to show: {Other, 5} gives "System
    // error 5".
    return "System error " + std::to_string(error.code);
}

std::string NameBeside(const std::string& path, const std::string& suffix)
{
    const std::string::size_type slash = path.find_last_of("/\\");
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    // The limit is on the last part, not on the folders before it. With ".saving" (7 bytes) a name
    // of 248 bytes still fits whole; one of 249 keeps at most 239 bytes, then the 9-byte mark and
    // the suffix, 255 in all. The suffix must leave room for the mark, or the subtraction for
    // `keep` wraps around.
    if (path.size() - start + suffix.size() <= LongestFileName)
        return path + suffix;
    char mark[10];
    // Taken over the uncut last part, so that long names which differ only beyond the cut still
    // get different marks, barring a checksum collision.
    const uint32_t checksum = ContinueChecksum(0, path.data() + start, path.size() - start);
    std::snprintf(mark, sizeof mark, "~%08X", static_cast<unsigned>(checksum));
    // Cut where no UTF-8 character is split: never before a continuation byte.
    size_t keep = LongestFileName - suffix.size() - std::strlen(mark);
    while (keep > 0 && (static_cast<unsigned char>(path[start + keep]) & 0xC0) == 0x80)
        --keep;
    return path.substr(0, start + keep) + mark + suffix;
}

FileResult FailedWith(const FileError& error)
{
    return {false, FileErrorText(error), error.problem};
}

bool IsMissing(const FileError& error)
{
    return error.problem == FileErrorKind::Missing || error.problem == FileErrorKind::MissingFolder;
}

PathInfo LookAtPath(const char* path, FileSystem& files)
{
    FileFacts facts;
    const FileError error = files.Look(path, &facts);
    // A missing file can show up here as an error or below as FileKind::Missing; both give
    // PathKind::Missing. Other errors become Unknown, with the reason in words.
    if (error)
        return IsMissing(error) ? PathInfo{PathKind::Missing, 0, std::string()}
                                : PathInfo{PathKind::Unknown, 0, FileErrorText(error)};
    switch (facts.kind) {
    case FileKind::Missing: return {PathKind::Missing, 0, std::string()};
    case FileKind::Regular: return {PathKind::RegularFile, facts.size, std::string()};
    case FileKind::Folder: return {PathKind::Folder, 0, std::string()};
    case FileKind::Other: break;
    }
    return {PathKind::OtherFile, 0, std::string()};
}

bool SameFile(const char* a, const char* b, FileSystem& files)
{
    // Equal names count as one file without a look, even when nothing is there.
    if (std::string(a) == b)
        return true;
    FileFacts first, second;
    // Two different names are not one file when either is missing or cannot be looked at; without
    // this, two sets of empty facts could compare equal.
    if (files.Look(a, &first) || files.Look(b, &second) || first.kind == FileKind::Missing ||
        second.kind == FileKind::Missing)
        return false;
    // Size and write time too, so that two file systems that number their
    // files alike are not taken for one.
    return first.volume == second.volume && first.index == second.index && first.size == second.size &&
           first.writeTime == second.writeTime;
}

std::string FullPathName(const char* path, FileSystem& files)
{
    const std::string full = files.FullName(path);
    return full.empty() ? path : full;
}

std::string FinalPathName(const char* path, FileSystem& files)
{
    const std::string final = files.FinalName(path);
    return final.empty() ? path : final;
}

std::unique_ptr<FileReader> OpenRegularFile(const char* path, FileFacts* facts, FileError* error,
                                            FileSystem& files)
{
    std::unique_ptr<FileReader> reader = files.OpenToRead(path, error);
    // Windows refuses to open a folder as a file: Denied, as it says.
    if (!reader)
        return nullptr;
    *error = reader->Facts(facts);
    // Judged by the facts of the open file, not by an earlier look at the name, which could lead
    // elsewhere by the time it is opened.
    if (!*error && facts->kind != FileKind::Regular)
        *error = {facts->kind == FileKind::Folder ? FileErrorKind::Folder : FileErrorKind::NotRegular, 0};
    if (*error)
        return nullptr;
    return reader;
}

FileResult ReadWholeFile(const char* path, uint64_t cap, FileBytes* bytes, bool* grew, FileSystem& files)
{
    *bytes = FileBytes();
    if (grew)
        *grew = false;
    FileError error;
    FileFacts facts;
    std::unique_ptr<FileReader> reader = OpenRegularFile(path, &facts, &error, files);
    if (!reader)
        return FailedWith(error);
    // A size of 0 or less skips the mapping and goes to the read loop, which still takes in
    // whatever bytes the file turns out to have.
    const uint64_t size = facts.size > 0 ? static_cast<uint64_t>(facts.size) : 0;
    // Set before the cap is checked, so that a caller refused with TooLarge can still ask Facts()
    // for the size. The failures further down clear it again.
    bytes->facts_ = facts;
    // The second test keeps size + 1, the buffer length used below, from overflowing size_t.
    if (size > cap || size > SIZE_MAX - 1)
        return FailedWith({FileErrorKind::TooLarge, 0});
    if (size > 0) {
        if (const uint8_t* mapped = reader->Map(static_cast<size_t>(size))) {
            bytes->data_ = mapped;
            bytes->size_ = static_cast<size_t>(size);
            // The reader moves into `bytes` because the mapping lasts no longer than it does. When
            // Map gives null, the same reader goes on to the read loop.
            bytes->reader_ = std::move(reader);
            return {true, std::string()};
        }
    }
    // Room for the size the file had and a byte more, to see one that grew.
    std::vector<uint8_t>& held = bytes->held_;
    held.resize(static_cast<size_t>(size) + 1);
    size_t filled = 0;
    for (;;) {
        size_t got = 0;
        // There is always room for at least one byte here, since a full buffer is either over the
        // cap or grown before the next turn; so a read of 0 bytes means the end of the file and
        // not a full buffer.
        error = reader->Read(held.data() + filled, held.size() - filled, &got);
        if (error) {
            *bytes = FileBytes();
            return FailedWith(error);
        }
        filled += got;
        // The buffer may hold one byte more than the cap, and that byte is what shows that the
        // file grew past it.
        if (filled > cap) {
            *bytes = FileBytes();
            if (grew)
                *grew = true;
            return FailedWith({FileErrorKind::TooLarge, 0});
        }
        if (got == 0)
            break;
        // Doubles, but stops at cap + 1. With a cap of 100 and a file first seen at 60 bytes, the
        // buffer goes from 61 to 101, not 122. The cap itself must stay below UINT64_MAX, or cap +
        // 1 becomes 0.
        if (filled == held.size())
            held.resize(held.size() * 2 > cap + 1 ? static_cast<size_t>(cap) + 1 : held.size() * 2);
    }
    // The file ended before the size it had when opened. This failure carries kind None, so a
    // caller can tell it only by `ok` and `reason`.
    if (filled < size) {
        *bytes = FileBytes();
        return {false, "The file could not be read whole"};
    }
    held.resize(filled);
    // Set after the last resize, because growing `held` may move its bytes.
    bytes->data_ = held.data();
    bytes->size_ = filled;
    return {true, std::string()};
}

FileResult ReadWholeFile(const char* path, std::string* contents, bool* missing, FileSystem& files)
{
    contents->clear();
    if (missing)
        *missing = false;
    FileBytes bytes;
    // The highest cap whose cap + 1 does not overflow, so in practice no limit. `missing` is set
    // for Missing alone: a missing folder on the way leaves it false, unlike IsMissing.
    const FileResult read = ReadWholeFile(path, UINT64_MAX - 1, &bytes, nullptr, files);
    if (read.ok)
        contents->assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    else if (missing)
        *missing = read.kind == FileErrorKind::Missing;
    return read;
}

FileResult MakeFolders(const std::string& path, FileSystem& files)
{
    // Each turn takes the path up to the next separator, parents first: "/a//b/" looks at "/a",
    // then "/a//b". Leading separators are skipped, so the root is never created, and a trailing
    // one ends the loop.
    for (size_t end = path.find_first_not_of("/\\"); end != std::string::npos && end <= path.size();) {
        end = path.find_first_of("/\\", end);
        const std::string folder = path.substr(0, end);
        FileFacts facts;
        if (!files.Look(folder, &facts) && facts.kind == FileKind::Missing)
            if (const FileError error = files.MakeFolder(folder))
                return FailedWith(error);
        if (end == std::string::npos)
            break;
        end = path.find_first_not_of("/\\", end);
    }
    FileFacts facts;
    // Catches a file or device that already has the folder's name, which the loop passes over
    // because it is not missing.
    if (!files.Look(path, &facts) && facts.kind != FileKind::Folder)
        return FailedWith({FileErrorKind::NotRegular, 0});
    return {true, std::string()};
}
