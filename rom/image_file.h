// Reading and writing whole files by name: the program's two image files and
// any file the console tool is given. Every write goes through a temporary
// file beside the target and a replacing move, so the earlier file is either
// kept whole or replaced whole.
#pragma once

#include "rom/file_access.h"
#include "rom/file_state.h"
#include "rom/rom_image.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Fills `image` with the first RomImageSize bytes of `path`, zeros after a
// shorter file. A file that cannot be opened (a device, a FIFO or a socket
// counts as one), or whose read fails or comes back short, leaves the image
// all zero and fails. With `state`, also reads the rest of the file and
// sets `*state` to what the file was as read (AbsentFile on failure).
FileResult ReadImageFile(const char* path, RomImage& image, FileState* state = nullptr);

// What `path` is now: AbsentFile when there is no file, all of it read for
// the checksum otherwise. Fails when it is there but cannot be read.
FileResult ReadFileState(const char* path, FileState* state);

// The whole of the small file `path` (a table file, say) in `contents`. A
// file that cannot be opened or read fails and leaves `contents` empty;
// `missing` says whether that was because there is no such file.
FileResult ReadWholeFile(const char* path, std::string* contents, bool* missing = nullptr);

// How the file `path` now differs from `remembered`.
FileChange FileChangeSince(const char* path, const FileState& remembered);

// Writes `image` over the file `path` leads to (through a link, the file it
// points to; the link stays), keeping whatever the existing file holds beyond
// RomImageSize (a 16 or 32 MiB cartridge is not cut). With `written`, sets
// `*written` to the state of the file it wrote.
FileResult WriteImageFile(const char* path, const RomImage& image, FileState* written = nullptr);

// WriteImageFile for a file that must still be what `known` remembers (it
// was read or last written so): the file is looked at before anything is
// written and again just before the replacing move. When another program
// changed it, nothing is written, `change` tells how and the reason is
// FileChangeText. After a write, `known` is the new file's state.
FileResult WriteImageFileIfUnchanged(const char* path, const RomImage& image, FileState& known,
                                     FileChange& change);

// Writes exactly `size` bytes of `data` over the file `path` leads to
// (created when missing). A folder, a read-only file or one that is no
// regular file (a device, a FIFO) is never replaced.
FileResult ReplaceFileContents(const char* path, const void* data, size_t size);

// The names under which a write to `path` is put together before it replaces
// `path`, tried in turn from attempt 0: "NAME.saving", then "NAME.saving.1"
// on. The temporary file is always a new file of the write's own.
std::string TemporaryNameFor(const char* path, int attempt = 0);
