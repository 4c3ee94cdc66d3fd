#include "platform/file_replace.h"

#include "platform/save_lock.h"

#include <cstring>

// How many names a save tries for its temporary file before it gives up.
static const int TemporaryNameCount = 10;

static const FileResult Success = {true, std::string()};

// Reads `reader` on to its end, adding its bytes to `checksum` and `count`;
// with `into`, writes them there too.
static FileError ReadOn(FileReader& reader, uint32_t* checksum, int64_t* count, FileWriter* into = nullptr)
{
    static uint8_t piece[64 * 1024];
    for (;;) {
        size_t got = 0;
        if (const FileError error = reader.Read(piece, sizeof piece, &got))
            return error;
        if (got == 0)
            return NoFileError;
        *checksum = ContinueChecksum(*checksum, piece, got);
        *count += static_cast<int64_t>(got);
        if (into != nullptr)
            if (const FileError error = into->Write(piece, got))
                return error;
    }
}

FileResult ReadFileState(const char* path, FileState* state, FileSystem& files)
{
    *state = AbsentFile;
    FileError error;
    FileFacts facts;
    std::unique_ptr<FileReader> reader = OpenRegularFile(path, &facts, &error, files);
    if (!reader)
        return IsMissing(error) ? Success : FailedWith(error);
    uint32_t checksum = 0;
    int64_t count = 0;
    if ((error = ReadOn(*reader, &checksum, &count)))
        return FailedWith(error);
    *state = FileState{true, count, facts.writeTime, checksum};
    return Success;
}

FileChange FileChangeSince(const char* path, const FileState& remembered, FileSystem& files)
{
    FileState now;
    if (!ReadFileState(path, &now, files).ok)
        return FileChange::Unreadable;
    return CompareFileStates(remembered, now);
}

std::string TemporaryNameFor(const char* path, int attempt)
{
    return NameBeside(path, attempt == 0 ? ".saving" : ".saving." + std::to_string(attempt));
}

// Whether the replacing move may take the name `path`: never a folder, a
// read-only file or a device. Windows refuses to replace a read-only file by
// itself, but Wine carries the move out.
static FileResult MayReplace(const std::string& path, FileSystem& files)
{
    FileFacts facts;
    if (files.Look(path, &facts))
        return Success; // the move itself says what stands in the way
    switch (facts.kind) {
    case FileKind::Missing: return Success;
    case FileKind::Folder: return FailedWith({FileErrorKind::Folder, 0});
    case FileKind::Other: return FailedWith({FileErrorKind::NotRegular, 0});
    case FileKind::Regular: break;
    }
    return facts.readOnly ? FailedWith({FileErrorKind::ReadOnly, 0}) : Success;
}

// Creates the save's own temporary file beside `target`: a new file, never
// one that a name already held, under the first free of its names. Sets
// `attempt` to the name it took.
static std::unique_ptr<FileWriter> CreateTemporaryFile(const std::string& target, int& attempt, FileError* error,
                                                       FileSystem& files)
{
    for (attempt = 0; attempt < TemporaryNameCount; ++attempt) {
        std::unique_ptr<FileWriter> file = files.CreateNew(TemporaryNameFor(target.c_str(), attempt), error);
        if (file || error->problem != FileErrorKind::Exists)
            return file;
    }
    return nullptr;
}

// Moves the finished temporary file over each earlier temporary name in
// turn, from the last before its own to the first. Under the save lock every
// file found there is stale, left by a save that was cut short: it is so
// replaced by name, and temporary files never pile up; no other save's live
// file is ever touched. A name that may not be replaced (a folder, a
// read-only file) is passed by. Returns the name the file has now.
static std::string ReclaimTemporaryNames(const std::string& target, int attempt, FileSystem& files)
{
    std::string current = TemporaryNameFor(target.c_str(), attempt);
    while (attempt-- > 0) {
        std::string earlier = TemporaryNameFor(target.c_str(), attempt);
        if (MayReplace(earlier, files).ok && !files.Move(current, earlier))
            current = earlier;
    }
    return current;
}

// Whether the file is no longer what `with` expects; then `result` says so.
static bool ChangedMeanwhile(const char* path, const Replacement& with, FileResult& result, FileSystem& files)
{
    if (with.expected == nullptr)
        return false;
    *with.change = FileChangeSince(path, *with.expected, files);
    if (*with.change == FileChange::None)
        return false;
    result = {false, FileChangeText(*with.change)};
    return true;
}

// Writes the existing file's bytes beyond `from` to `out`; nothing when it
// is missing or no longer.
static FileError CopyBeyond(const std::string& path, int64_t from, FileWriter& out, uint32_t* checksum,
                            int64_t* count, FileSystem& files)
{
    FileError error;
    FileFacts facts;
    std::unique_ptr<FileReader> in = OpenRegularFile(path.c_str(), &facts, &error, files);
    if (!in)
        return error.problem == FileErrorKind::Missing ? NoFileError : error;
    if (facts.size <= from)
        return NoFileError;
    if (const uint8_t* mapped = in->Map(static_cast<size_t>(facts.size))) {
        const size_t beyond = static_cast<size_t>(facts.size - from);
        *checksum = ContinueChecksum(*checksum, mapped + from, beyond);
        *count += static_cast<int64_t>(beyond);
        return out.Write(mapped + from, beyond);
    }
    // Read up to `from` and passed by.
    static uint8_t skipped[64 * 1024];
    for (int64_t left = from; left > 0;) {
        size_t got = 0;
        const size_t want = left < static_cast<int64_t>(sizeof skipped) ? static_cast<size_t>(left) : sizeof skipped;
        if ((error = in->Read(skipped, want, &got)))
            return error;
        if (got == 0)
            return NoFileError;
        left -= static_cast<int64_t>(got);
    }
    return ReadOn(*in, checksum, count, &out);
}

FileResult ReplaceFile(const char* path, const Replacement& with, FileSystem& files)
{
    FileResult result = Success;
    // A link replaced is known by its own name; another file by the name of
    // the file its links lead to, which every save of it shares.
    const std::string target = with.replaceLink ? std::string(path) : FinalPathName(path, files);
    // Held until the new file is in place and read back: another save of the
    // file waits, so that no save looks, writes or moves while this one does.
    SaveLock lock(target, files);
    if (!lock.Held().ok)
        return lock.Held();
    // Before anything is written: another program's work is never overwritten unasked.
    if (ChangedMeanwhile(path, with, result, files))
        return result;
    result = MayReplace(target, files);
    if (!result.ok)
        return result;
    int attempt = 0;
    FileError error;
    std::unique_ptr<FileWriter> out = CreateTemporaryFile(target, attempt, &error, files);
    if (!out)
        return error.problem == FileErrorKind::Exists ? FileResult{false, "Every name for the temporary file is taken"}
                                                    : FailedWith(error);
    uint32_t checksum = ContinueChecksum(0, with.data, with.size);
    int64_t count = static_cast<int64_t>(with.size);
    error = out->Write(with.data, with.size);
    if (!error && with.keepBeyond)
        error = CopyBeyond(target, count, *out, &checksum, &count, files);
    if (!error)
        error = out->Flush();
    out.reset();
    if (error)
        result = FailedWith(error);
    // Once more just before the move, for a change made while this one was written.
    else
        ChangedMeanwhile(path, with, result, files);
    std::string temporary = TemporaryNameFor(target.c_str(), attempt);
    if (result.ok) {
        temporary = ReclaimTemporaryNames(target, attempt, files);
        if ((error = files.Move(temporary, target)))
            result = FailedWith(error);
    }
    if (!result.ok) {
        files.Remove(temporary);
        return result;
    }
    // Success only for a file that holds this write's bytes, which a program
    // that takes no lock (a hex editor) could have replaced meanwhile.
    FileState written;
    if (!ReadFileState(target.c_str(), &written, files).ok || !written.present || written.size != count ||
        written.checksum != checksum)
        return {false, "The file was changed by another program while it was saved"};
    if (with.written != nullptr)
        *with.written = written;
    return result;
}

FileResult ReplaceFileContents(const char* path, const void* data, size_t size, FileSystem& files)
{
    Replacement with;
    with.data = data;
    with.size = size;
    return ReplaceFile(path, with, files);
}
