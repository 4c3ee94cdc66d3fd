// Helpers shared by the unit tests: a fresh temporary folder as the current
// directory, and a clean pair of images for each test.
#pragma once

#include "editor/string_search.h"
#include "rom/rom_image.h"
#include "translation/translation_entry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// The first name a save of WorkingFileName tries for its temporary file.
constexpr char WorkingTempFileName[] = "Kestovar_Hack.gba.saving";

// Makes a new empty folder the current directory for the test's lifetime,
// then goes back and removes it with everything in it.
class ScopedTempDir {
public:
    ScopedTempDir();
    ~ScopedTempDir();
    ScopedTempDir(const ScopedTempDir&) = delete;
    ScopedTempDir& operator=(const ScopedTempDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::string previous_;
};

void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadFileBytes(const std::string& path);
bool FileExists(const std::string& path);

// Overwrites bytes of `path` from `offset` in place and puts its write time
// back, as a hex editor followed by `touch -r` would.
void WriteInPlaceKeepingTime(const char* path, long offset, const std::vector<uint8_t>& bytes);
// Moves the file's last write time by whole seconds.
void ShiftWriteTime(const char* path, int seconds);

// A file of `size` bytes whose byte i is (i * 7 + seed) & 0xFF, so that
// any shift or cut shows.
std::vector<uint8_t> PatternBytes(size_t size, uint8_t seed);

// Writes the 16-bit little-endian unit `value` at `offset` of `image`.
void PutUnit(RomImage& image, int32_t offset, uint16_t value);
// The 16-bit little-endian unit at `offset` of `image`.
uint16_t UnitAt(const RomImage& image, int32_t offset);
// Writes `text` as character units (codes from the char table) from `offset`,
// followed by the control unit `terminator`; returns the offset after it.
int32_t PutScriptString(RomImage& image, int32_t offset, const std::string& text, uint16_t terminator = 0xFF00);

// Every string the string editor shows for `pattern` in `image`: Search from
// offset 0, then Find Next from the control unit that ends the string found
// last, until nothing is found.
std::vector<ScriptStringExtent> SearchThenFindNext(const RomImage& image, const SearchPattern& pattern);

// A translation file's entry for the line at `offset`: its reference text,
// its translation and the file line it was read at.
TranslationEntry EntryOf(int32_t offset, const char* reference, const char* translation, int32_t fileLine = 1);

// A zero image of the test's own, on the heap (8 MiB is much for a stack).
std::unique_ptr<RomImage> ZeroImage();

// Base fixture of the tests of code that reads or writes files: a temporary
// current directory.
class KestovarTest : public ::testing::Test {
protected:
    ScopedTempDir tempDir_;
};

// Base fixture of the tests of code that takes its images as parameters: a
// zero reference and working image of the test's own.
class ImagePairTest : public ::testing::Test {
protected:
    // Both images back to zero, as at the start of the test.
    void ZeroImages();

    std::unique_ptr<RomImage> referenceImage_ = ZeroImage();
    std::unique_ptr<RomImage> workingImage_ = ZeroImage();
    RomImage& reference_ = *referenceImage_;
    RomImage& working_ = *workingImage_;
};

}  // namespace testing_support
