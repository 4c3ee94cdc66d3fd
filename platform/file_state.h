// What a file was when the program read or wrote it, so that a later write
// can tell whether another program changed it meanwhile (an import by the
// console tool, a hex editor) and not overwrite that work unasked.
#pragma once

#include <cstddef>
#include <cstdint>

struct FileState {
    bool present;       // the file was there; the other fields are 0 when not
    int64_t size;       // its length in bytes
    uint64_t writeTime; // its last write time, in 100 ns steps since 1601 (UTC)
    uint32_t checksum;  // CRC-32 of all its bytes, beyond the image size too
};

// The state of a file that is not there.
constexpr FileState AbsentFile = {false, 0, 0, 0};

// How a file differs from a state remembered of it, the first difference
// found in this order.
enum class FileChange {
    None,         // same presence, size, write time and content
    Gone,         // it was there and is no longer
    Appeared,     // it was not there and is now
    OtherSize,
    OtherTime,    // same size, another write time
    OtherContent, // same size and write time (put back, as `touch -r` does), other bytes
    Unreadable,   // it is there but could not be read to compare it
};

FileChange CompareFileStates(const FileState& remembered, const FileState& now);

// What happened to the file, to follow its name in a message: "was changed
// by another program since it was read".
const char* FileChangeText(FileChange change);

// CRC-32 (zlib's) of `size` more bytes, continuing from `crc` (0 to begin).
uint32_t ContinueChecksum(uint32_t crc, const void* data, size_t size);
