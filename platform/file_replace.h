// Files written whole: every write goes to a temporary file beside the
// target and then replaces it in one move, so the earlier file is either
// kept whole or replaced whole; and what a file is now, to tell whether
// another program changed it since it was read.
#pragma once

#include "platform/file_access.h"
#include "platform/file_state.h"

#include <cstddef>
#include <string>

// What `path` is now: AbsentFile when there is no file, all of it read for
// the checksum otherwise. Fails when it is there but cannot be read.
FileResult ReadFileState(const char* path, FileState* state, FileSystem& files = SystemFiles());

// How the file `path` now differs from `remembered`.
FileChange FileChangeSince(const char* path, const FileState& remembered, FileSystem& files = SystemFiles());

// One write over a file.
struct Replacement {
    const void* data;
    size_t size;
    // Whatever the existing file holds beyond `size` is kept after `data`.
    bool keepBeyond = false;
    // With `expected`, the file must still be so, before anything is written
    // and again just before the move: else nothing is written, `*change`
    // tells how it changed and the reason is FileChangeText.
    const FileState* expected = nullptr;
    FileChange* change = nullptr;
    // With `written`, set to the state of the file written.
    FileState* written = nullptr;
    // A link at `path` is itself replaced by the new file, never written
    // through: for a file that is always the program's own (a picture).
    bool replaceLink = false;
};

// Writes over the file `path` leads to (through a link, the file it points
// to; the link stays, unless `replaceLink`), created when missing, under the file's save lock. A
// folder, a read-only file or one that is no regular file (a device, a
// FIFO) is never replaced. Leaves no temporary file of its own behind.
FileResult ReplaceFile(const char* path, const Replacement& with, FileSystem& files = SystemFiles());

// Writes exactly `size` bytes of `data` over the file `path` leads to.
FileResult ReplaceFileContents(const char* path, const void* data, size_t size, FileSystem& files = SystemFiles());

// The names under which a write to `path` is put together before it replaces
// `path`, tried in turn from attempt 0: "NAME.saving", then "NAME.saving.1"
// on, each within the longest name a file may have. The temporary file is
// always a new file of the write's own.
std::string TemporaryNameFor(const char* path, int attempt = 0);
