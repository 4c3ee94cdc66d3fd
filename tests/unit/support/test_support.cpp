#include "tests/unit/support/test_support.h"

#include "rom/byte_order.h"
#include "rom/char_table.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <fcntl.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace testing_support {

ScopedTempDir::ScopedTempDir()
{
    // Taken before the change of folder, since the destructor has to return there.
    previous_ = fs::current_path().string();
    std::string pattern = (fs::temp_directory_path() / "kestovar-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place and needs a writable, zero-terminated buffer.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data()))
        throw std::runtime_error("cannot make a temporary folder");
    path_ = buffer.data();
    fs::current_path(path_);
}

// Leaves the folder before removing it. The error_code overloads keep filesystem errors from being
// thrown out of the destructor.
ScopedTempDir::~ScopedTempDir()
{
    std::error_code ignored;
    fs::current_path(previous_, ignored);
    // Tests make files read-only; give write bits back so removal works for any user.
    for (auto& entry : fs::recursive_directory_iterator(path_, ignored))
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream in a failed state, so this one check covers opening and
    // writing.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::vector<uint8_t> ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool FileExists(const std::string& path)
{
    std::error_code ignored;
    return fs::exists(path, ignored);
}

// The assertions return from this helper alone; the calling test goes on unless it checks for a
// fatal failure.
void WriteInPlaceKeepingTime(const char* path, long offset, const std::vector<uint8_t>& bytes)
{
    struct stat info;
    ASSERT_EQ(0, stat(path, &info));
    // Mode r+b neither creates nor empties the file, so the bytes outside the written range stay.
    std::FILE* file = std::fopen(path, "r+b");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(0, std::fseek(file, offset, SEEK_SET));
    ASSERT_EQ(bytes.size(), std::fwrite(bytes.data(), 1, bytes.size(), file));
    // Closing flushes the buffer, so it must come before the times are restored; a later flush
    // would renew the write time.
    ASSERT_EQ(0, std::fclose(file));
    struct timespec times[2] = {info.st_atim, info.st_mtim};
    ASSERT_EQ(0, utimensat(AT_FDCWD, path, times, 0));
}

void ShiftWriteTime(const char* path, int seconds)
{
    struct stat info;
    ASSERT_EQ(0, stat(path, &info));
    struct timespec times[2] = {info.st_atim, info.st_mtim};
    // Index 0 is the access time, index 1 the write time. Negative seconds move it back.
    times[1].tv_sec += seconds;
    ASSERT_EQ(0, utimensat(AT_FDCWD, path, times, 0));
}

std::vector<uint8_t> PatternBytes(size_t size, uint8_t seed)
{
    std::vector<uint8_t> bytes(size);
    // Since 7 is odd, 256 bytes in a row hold 256 different values; with seed 3 they begin 3, 10,
    // 17.
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + seed);
    return bytes;
}

void PutUnit(RomImage& image, int32_t offset, uint16_t value)
{
    Store16LE(image.bytes + offset, value);
}

uint16_t UnitAt(const RomImage& image, int32_t offset)
{
    return Load16LE(image.bytes + offset);
}

int32_t PutScriptString(RomImage& image, int32_t offset, const std::string& text, uint16_t terminator)
{
    // Read as unsigned so that a byte such as 0xE9 arrives as 233 and not as a negative number.
    for (unsigned char c : text) {
        PutUnit(image, offset, TextToRomCode(c));
        offset += 2;
    }
    PutUnit(image, offset, terminator);
    return offset + 2;
}

std::vector<ScriptStringExtent> SearchThenFindNext(const RomImage& image, const SearchPattern& pattern)
{
    std::vector<ScriptStringExtent> found;
    for (int32_t start = 0;;) {
        const int32_t match = FindPattern(image, start, pattern);
        if (match == NoMatch)
            return found;
        const ScriptStringExtent string = LocateEnclosingString(image, match);
        found.push_back(string);
        // The length is in units of two bytes. Going on from the string's end lists a string with
        // several matches once.
        start = string.offset + 2 * string.length;
    }
}

std::unique_ptr<RomImage> ZeroImage()
{
    return std::make_unique<RomImage>();
}

void ImagePairTest::ZeroImages()
{
    // Clears the bytes in place, so the fixture's references to both images stay valid.
    std::memset(reference_.bytes, 0, RomImageSize);
    std::memset(working_.bytes, 0, RomImageSize);
}

TranslationEntry EntryOf(int32_t offset, const char* reference, const char* translation, int32_t fileLine)
{
    // Fields not set below, such as fuzzy, keep the defaults of the type; tests change them
    // afterwards.
    TranslationEntry entry;
    entry.offset = offset;
    entry.reference = reference;
    entry.translation = translation;
    entry.fileLine = fileLine;
    return entry;
}

}  // namespace testing_support
