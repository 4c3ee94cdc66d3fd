#include "rom/image_file.h"

#include "tests/unit/support/test_support.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using testing_support::FileExists;
using testing_support::PatternBytes;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

// Image files in a temporary current folder, read into and written from the
// test's own images.
class ImageFileTest : public testing_support::ImagePairTest {
protected:
    testing_support::ScopedTempDir tempDir_;
};

TEST_F(ImageFileTest, ReadFailuresNameTheReason)
{
    ASSERT_EQ(0, mkdir("folder", 0755));
    struct {
        const char* path;
        const char* reason;
    } cases[] = {
        {"missing.gba", "No such file or directory"},
        {"no-such-folder/image.gba", "No such folder"},
        {"folder", "Permission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        working_.bytes[7] = 1;
        FileResult result = ReadImageFile(c.path, working_);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.reason, c.reason);
        EXPECT_EQ(working_.bytes[7], 0) << "a failed read leaves the image zero";
    }
}

TEST_F(ImageFileTest, ShortFileLeavesZerosAfterIt)
{
    std::vector<uint8_t> bytes = PatternBytes(1001, 4);
    WriteFileBytes("short.gba", bytes);
    std::memset(working_.bytes, 0xEE, RomImageSize);
    ASSERT_TRUE(ReadImageFile("short.gba", working_).ok);
    EXPECT_EQ(0, std::memcmp(working_.bytes, bytes.data(), bytes.size()));
    EXPECT_EQ(working_.bytes[1001], 0);
    EXPECT_EQ(working_.bytes[RomImageSize - 1], 0);
}

TEST_F(ImageFileTest, WriteImageFileKeepsTheTailOfAnyFile)
{
    std::vector<uint8_t> original = PatternBytes(RomImageSize + 77, 6);
    WriteFileBytes("big.gba", original);
    std::memset(working_.bytes, 0x11, RomImageSize);
    ASSERT_TRUE(WriteImageFile("big.gba", working_).ok);
    std::vector<uint8_t> saved = ReadFileBytes("big.gba");
    ASSERT_EQ(saved.size(), original.size());
    EXPECT_EQ(saved[RomImageSize - 1], 0x11);
    EXPECT_TRUE(std::equal(saved.begin() + RomImageSize, saved.end(), original.begin() + RomImageSize));
}

// The names in the current folder, to show what the saves left behind.
std::set<std::string> FolderNames()
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        names.insert(entry.path().filename().string());
    return names;
}

// Whether `path` holds exactly `size` bytes: `image` first, then the bytes
// of PatternBytes(size, seed) from there on.
bool HoldsImageThenPattern(const char* path, const RomImage& image, size_t size, uint8_t seed)
{
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return false;
    std::vector<uint8_t> chunk(1 << 20);
    bool same = true;
    size_t offset = 0;
    for (size_t got; same && (got = std::fread(chunk.data(), 1, chunk.size(), file)) > 0; offset += got)
        for (size_t i = 0; same && i < got; ++i)
            same = chunk[i] == (offset + i < static_cast<size_t>(RomImageSize)
                                    ? image.bytes[offset + i]
                                    : static_cast<uint8_t>((offset + i) * 7 + seed));
    std::fclose(file);
    return same && offset == size;
}

// kill -9 at random moments while a save of a large cartridge file runs (the
// tail beyond the image is copied too, so a save takes a while): the file is
// always exactly the old or the new bytes, and the next save succeeds and
// leaves no temporary file behind.
TEST_F(ImageFileTest, KilledSaveLeavesTheOldOrTheNewFile)
{
    const size_t fileSize = 192u << 20;
    const uint8_t seed = 6;
    const char path[] = "cartridge.gba";
    WriteFileBytes(path, PatternBytes(fileSize, seed));
    // The two images the saving process writes in turn.
    auto first = std::make_unique<RomImage>();
    auto second = std::make_unique<RomImage>();
    std::vector<uint8_t> start = PatternBytes(RomImageSize, seed);
    std::memcpy(first->bytes, start.data(), RomImageSize);
    for (int32_t i = 0; i < RomImageSize; ++i)
        second->bytes[i] = static_cast<uint8_t>(first->bytes[i] ^ 0xA5);

    // One save timed here sets the range of the moments to kill at.
    auto before = std::chrono::steady_clock::now();
    ASSERT_TRUE(WriteImageFile(path, *first).ok);
    const auto saveTime = std::chrono::steady_clock::now() - before;

    const std::string temporary = TemporaryNameFor(path);
    const std::set<std::string> leftAtMost = {path, temporary, TemporaryNameFor(path, 1), std::string(path) + ".lock"};
    std::mt19937 random(20261222);
    const int trials = 10;
    for (int trial = 0; trial < trials; ++trial) {
        const auto delay = std::chrono::duration_cast<std::chrono::microseconds>(saveTime) *
                           std::uniform_real_distribution<double>(0.0, 2.0)(random);
        SCOPED_TRACE("trial " + std::to_string(trial) + ", killed after " + std::to_string(delay.count()) + " us");
        pid_t saver = fork();
        ASSERT_GE(saver, 0);
        if (saver == 0) {
            for (int save = 0;; ++save)
                if (!WriteImageFile(path, save % 2 == 0 ? *second : *first).ok)
                    _exit(1);
        }
        std::this_thread::sleep_for(delay);
        kill(saver, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(saver, &status, 0), saver);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process failed a save by itself";

        EXPECT_TRUE(HoldsImageThenPattern(path, *first, fileSize, seed) ||
                    HoldsImageThenPattern(path, *second, fileSize, seed));
        // A save cut short leaves its temporary file and its lock file
        // (unlocked as the process ends); the next takes the name back and
        // removes the lock file, so at most a save killed while the first
        // name was still held leaves two temporary files.
        const std::set<std::string> left = FolderNames();
        EXPECT_TRUE(std::includes(leftAtMost.begin(), leftAtMost.end(), left.begin(), left.end()));
        // Every second trial the next saving process starts beside what the
        // last one left, so the kill can come while a save takes a further
        // name and then moves over the stale one.
        if (trial % 2 == 1) {
            ASSERT_TRUE(WriteImageFile(path, *first).ok) << "the save after the kill";
            EXPECT_EQ(FolderNames(), std::set<std::string>{path});
        }
    }
    EXPECT_TRUE(HoldsImageThenPattern(path, *first, fileSize, seed));
}

}  // namespace
