/*
 * Compares SkipBlocksWithoutUnit with a plain scan of the same bytes, on planted units and on
 * noise. Both step from the start block by block and return the offset of the first block that
 * holds the unit, or the first step past the last block. Units are built and read through memory
 * copies, so the tests hold in either byte order.
 */
#include "editor/unit_scan.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

// The scan as its contract reads: block by block, every unit compared.
int32_t ReferenceSkip(const std::vector<uint8_t>& bytes, int32_t p, int32_t lastBlock, uint16_t unit)
{
    // Blocks are counted from p, not from the buffer's start. With p = 2, the last step lies 2
    // past lastBlock and is returned unread, as a block there would overrun the buffer.
    for (; p <= lastBlock; p += UnitScanBlockBytes)
        for (int32_t i = 0; i < UnitScanBlockBytes; i += 2) {
            uint16_t candidate;
            std::memcpy(&candidate, bytes.data() + p + i, sizeof candidate);
            // The result is the block's start, not the unit's place: a unit in the last two bytes
            // of the first block gives 0.
            if (candidate == unit)
                return p;
        }
    return p;
}

const int32_t BufferBytes = 64 * UnitScanBlockBytes;
// The highest offset from which a whole block can still be read.
const int32_t LastBlock = BufferBytes - UnitScanBlockBytes;

void PutBytes(std::vector<uint8_t>& bytes, int32_t offset, uint8_t low, uint8_t high)
{
    bytes[offset] = low;
    bytes[offset + 1] = high;
}

uint16_t UnitOf(uint8_t low, uint8_t high)
{
    const uint8_t pair[2] = {low, high};
    uint16_t unit;
    std::memcpy(&unit, pair, sizeof unit);
    return unit;
}

TEST(UnitScanTest, FindsTheBlockOfAPlantedUnit)
{
    struct {
        int32_t offset;
        int32_t start;
        const char* why;
    } cases[] = {
        {0, 0, "first unit of the first block"},
        {UnitScanBlockBytes - 2, 0, "last unit of a block"},
        {UnitScanBlockBytes, 0, "first unit of the next block"},
        {LastBlock + UnitScanBlockBytes - 2, 0, "last unit of the last block"},
        {10 * UnitScanBlockBytes + 64, 3 * UnitScanBlockBytes, "scan from a later block"},
        {2 * UnitScanBlockBytes, 5 * UnitScanBlockBytes, "unit before the start is not seen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The 0xFF filling cannot match 0x29, 0x00, so the planted unit is the only one.
        std::vector<uint8_t> bytes(BufferBytes, 0xFF);
        PutBytes(bytes, c.offset, 0x29, 0x00);
        uint16_t unit = UnitOf(0x29, 0x00);
        EXPECT_EQ(SkipBlocksWithoutUnit(bytes.data(), c.start, LastBlock, unit),
                  ReferenceSkip(bytes, c.start, LastBlock, unit));
    }
}

TEST(UnitScanTest, BytesAtAnOddOffsetAreNotAUnit)
{
    std::vector<uint8_t> bytes(BufferBytes, 0xFF);
    // The even offsets around the pair read FF 29 and 00 FF, so the scan must run to the end.
    PutBytes(bytes, 7 * UnitScanBlockBytes + 33, 0x29, 0x00);
    EXPECT_EQ(SkipBlocksWithoutUnit(bytes.data(), 0, LastBlock, UnitOf(0x29, 0x00)), LastBlock + UnitScanBlockBytes);
}

TEST(UnitScanTest, AgreesWithTheReferenceOnNoise)
{
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        std::vector<uint8_t> bytes(BufferBytes);
        for (uint8_t& byte : bytes)
            byte = static_cast<uint8_t>(random() % 8);  // few values: units repeat often
        uint16_t unit = UnitOf(static_cast<uint8_t>(random() % 8), static_cast<uint8_t>(random() % 8));
        // Any even offset may come up, including ones inside a block or past LastBlock; from the
        // latter the start itself comes back.
        int32_t start = 2 * static_cast<int32_t>(random() % (BufferBytes / 2));
        EXPECT_EQ(SkipBlocksWithoutUnit(bytes.data(), start, LastBlock, unit),
                  ReferenceSkip(bytes, start, LastBlock, unit));
    }
}

}  // namespace
