// Reading and writing whole files by name: the program's two image files and
// any file the console tool is given. Every write goes through a temporary
// file beside the target and a replacing move, so the earlier file is either
// kept whole or replaced whole.
#pragma once

#include "rom/rom_image.h"

#include <cstddef>
#include <cstdint>
#include <string>

// What became of one file operation; `reason` says why it failed, in words
// fit for a message ("No such file or directory").
struct FileResult {
    bool ok;
    std::string reason;
};

// Fills `image` with the first RomImageSize bytes of `path`, zeros after a
// shorter file. A file that cannot be opened (a device, a FIFO or a socket
// counts as one), or whose read fails or comes back short, leaves the image
// all zero and fails.
FileResult ReadImageFile(const char* path, RomImage& image);

// Writes `image` over the file `path` leads to (through a link, the file it
// points to; the link stays), keeping whatever the existing file holds beyond
// RomImageSize (a 16 or 32 MiB cartridge is not cut).
FileResult WriteImageFile(const char* path, const RomImage& image);

// Writes exactly `size` bytes of `data` over the file `path` leads to
// (created when missing). A folder, a read-only file or one that is no
// regular file (a device, a FIFO) is never replaced.
FileResult ReplaceFileContents(const char* path, const void* data, size_t size);

// The names under which a write to `path` is put together before it replaces
// `path`, tried in turn from attempt 0: "NAME.saving", then "NAME.saving.1"
// on. The temporary file is always a new file of the write's own.
std::string TemporaryNameFor(const char* path, int attempt = 0);
