// The two in-memory cartridge images and their files.
#pragma once

#include "platform/file_state.h"

#include <cstdint>

// Every image is exactly this many bytes (8 MiB); offsets are signed 32-bit.
constexpr int32_t RomImageSize = 0x800000;

struct RomImage {
    uint8_t bytes[RomImageSize];
};

// The untouched reference copy, read from ReferenceFileName; never written after loading.
extern RomImage ReferenceImage;
// The working copy, read from WorkingFileName, changed by Replace String and saved.
extern RomImage WorkingImage;

extern const char ReferenceFileName[];   // "Kestovar.gba"
extern const char WorkingFileName[];     // "Kestovar_Hack.gba"

// Which of the two files could be read; a file that failed left its image zero.
struct ImageLoadReport {
    bool referenceLoaded;
    bool workingLoaded;
};

// The warning shown once for each image file that was not loaded.
constexpr char UnreadImageWarning[] = "Unable to open input file";

// Reads both files into their images, reference first. Shows nothing: the
// caller warns once for each file that was not loaded, reference first.
ImageLoadReport LoadImages();

// Writes WorkingImage to WorkingFileName without ever leaving a damaged file:
// the image goes to a new temporary file in the same folder, which then
// replaces the working file in one step (through a link, the file it points
// to). Bytes of the file beyond the image size are
// kept. A working file that exists but was not loaded is never replaced, nor
// is a read-only one. Whatever another program wrote to the file since it
// was read is overwritten. Shows nothing; returns whether the file now holds
// the image (false: the earlier file is untouched, and the caller warns).
// After a save, the new file is what is remembered.
bool SaveWorkingImage();

// What a save that first looks at the working file came to.
enum class SaveResult {
    Saved,
    Failed,      // as SaveWorkingImage fails, or the file could not be read to compare it: untouched
    FileChanged, // another program changed the file since it was read or last saved; nothing written
    FileGone,    // another program removed it since; nothing written
};

// SaveWorkingImage while the working file is still what LoadImages read or
// the last save wrote: size, last write time and content. A file that
// another program changed meanwhile is left as it is, so that the user can
// be asked before SaveWorkingImage overwrites it.
SaveResult SaveWorkingImageUnlessChanged();

// Whether WorkingImage differs from what LoadImages left in it or the last
// save wrote: edits that would be lost if the program ended now.
bool WorkingImageUnsaved();

// Back to the state of a fresh process: both images zero, nothing loaded.
// For tests and tools that start the program more than once in one process.
void ResetImages();
