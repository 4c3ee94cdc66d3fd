// A cartridge image's file: read into a RomImage, and written back whole
// (platform/file_replace.h) without cutting what a larger cartridge holds
// beyond the image.
#pragma once

#include "platform/file_replace.h"
#include "rom/rom_image.h"

// Fills `image` with the first RomImageSize bytes of `path`, zeros after a
// shorter file. A file that cannot be opened (a device, a FIFO or a socket
// counts as one), or whose read fails or comes back short, leaves the image
// all zero and fails, as does one of more than `cap` bytes (TooLarge). With
// `state`, sets `*state` to what the whole file was as read (AbsentFile on
// failure).
FileResult ReadImageFile(const char* path, RomImage& image, FileState* state = nullptr, uint64_t cap = UINT64_MAX - 1,
                         FileSystem& files = SystemFiles());

// Writes `image` over the file `path` leads to (through a link, the file it
// points to; the link stays), keeping whatever the existing file holds beyond
// RomImageSize (a 16 or 32 MiB cartridge is not cut). With `written`, sets
// `*written` to the state of the file it wrote.
FileResult WriteImageFile(const char* path, const RomImage& image, FileState* written = nullptr,
                          FileSystem& files = SystemFiles());

// WriteImageFile for a file that must still be what `known` remembers (it
// was read or last written so): the file is looked at before anything is
// written and again just before the replacing move. When another program
// changed it, nothing is written, `change` tells how and the reason is
// FileChangeText. After a write, `known` is the new file's state.
FileResult WriteImageFileIfUnchanged(const char* path, const RomImage& image, FileState& known, FileChange& change,
                                     FileSystem& files = SystemFiles());
