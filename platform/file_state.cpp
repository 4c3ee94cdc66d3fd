/*
 * Decides whether a file still matches a remembered state, words the answer for a message, and
 * computes the CRC-32 that the comparison uses. None of it touches the disk: callers bring the
 * states and the bytes, and may feed a long file block by block by passing each checksum back in.
 */
#include "platform/file_state.h"

#include <zlib.h>

FileChange CompareFileStates(const FileState& remembered, const FileState& now)
{
    if (remembered.present != now.present)
        return remembered.present ? FileChange::Gone : FileChange::Appeared;
    // Presence is equal here, so both are absent and the other fields say nothing.
    if (!now.present)
        return FileChange::None;
    if (remembered.size != now.size)
        return FileChange::OtherSize;
    if (remembered.writeTime != now.writeTime)
        return FileChange::OtherTime;
    if (remembered.checksum != now.checksum)
        return FileChange::OtherContent;
    return FileChange::None;
}

const char* FileChangeText(FileChange change)
{
    switch (change) {
    case FileChange::None: return "is as it was read";
    case FileChange::Gone: return "was removed by another program since it was read";
    case FileChange::Appeared: return "was created by another program since it was found missing";
    case FileChange::OtherSize:
    case FileChange::OtherTime:
    case FileChange::OtherContent: return "was changed by another program since it was read";
    case FileChange::Unreadable: return "could not be read again to see whether another program changed it";
    }
    return "";
}

uint32_t ContinueChecksum(uint32_t crc, const void* data, size_t size)
{
    // zlib takes a 32-bit length; larger blocks go in pieces.
    const size_t Piece = 1u << 30;
    const Bytef* bytes = static_cast<const Bytef*>(data);
    uLong sum = crc;
    while (size > 0) {
        // With a 64-bit size_t, 2.5 GiB goes as 1 GiB, 1 GiB and 512 MiB; a size of 0 gives `crc`
        // back unchanged.
        const size_t count = size < Piece ? size : Piece;
        sum = crc32(sum, bytes, static_cast<uInt>(count));
        bytes += count;
        size -= count;
    }
    return static_cast<uint32_t>(sum);
}
