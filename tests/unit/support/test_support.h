// Helpers shared by the unit tests: a fresh temporary folder as the current
// directory, and a clean pair of images for each test.
#pragma once

#include "rom/rom_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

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

// Base fixture: zero images and a temporary current directory.
class KestovarTest : public ::testing::Test {
protected:
    void SetUp() override;
    ScopedTempDir tempDir_;
};

}  // namespace testing_support
