/*
 * Reads a cartridge file into a RomImage and writes it back through ReplaceFile. The state
 * recorded by a read can be handed to the conditional write as its expectation; both writes share
 * one Replacement setup.
 */
#include "rom/image_file.h"

#include <cstring>

FileResult ReadImageFile(const char* path, RomImage& image, FileState* state, uint64_t cap, FileSystem& files)
{
    // Cleared before the read, so a failure leaves zeros and a short file ends in them.
    std::memset(image.bytes, 0, RomImageSize);
    if (state)
        *state = AbsentFile;
    FileBytes bytes;
    const FileResult read = ReadWholeFile(path, cap, &bytes, nullptr, files);
    if (!read.ok)
        return read;
    std::memcpy(image.bytes, bytes.data(), bytes.size() < RomImageSize ? bytes.size() : size_t{RomImageSize});
    // Size and checksum cover the whole file, including bytes beyond RomImageSize.
    if (state)
        *state = FileState{true, static_cast<int64_t>(bytes.size()), bytes.Facts().writeTime,
                           ContinueChecksum(0, bytes.data(), bytes.size())};
    return read;
}

static Replacement ImageReplacement(const RomImage& image)
{
    Replacement with;
    with.data = image.bytes;
    with.size = RomImageSize;
    with.keepBeyond = true;
    return with;
}

FileResult WriteImageFile(const char* path, const RomImage& image, FileState* written, FileSystem& files)
{
    Replacement with = ImageReplacement(image);
    with.written = written;
    return ReplaceFile(path, with, files);
}

FileResult WriteImageFileIfUnchanged(const char* path, const RomImage& image, FileState& known, FileChange& change,
                                     FileSystem& files)
{
    // `known` is the expectation while ReplaceFile runs, so the new state goes to a separate copy,
    // taken over only on success.
    change = FileChange::None;
    FileState written = known;
    Replacement with = ImageReplacement(image);
    with.expected = &known;
    with.change = &change;
    with.written = &written;
    FileResult result = ReplaceFile(path, with, files);
    if (result.ok)
        known = written;
    return result;
}
