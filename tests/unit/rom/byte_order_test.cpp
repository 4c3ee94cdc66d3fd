/*
 * Checks the loads, stores and appends of both byte orders against values worked out by hand.
 * Loads read one shared byte table, stores write into a padded buffer, and appends grow a vector
 * that the loads then read back, which ties the two directions together.
 */
#include "rom/byte_order.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Bytes whose every position is told apart, some with the top bit set (no
// sign may spread), read from an odd address too.
const uint8_t Bytes[] = {0x00, 0x01, 0x82, 0x03, 0xF4, 0x05, 0x86, 0x07, 0xF8, 0x09};

TEST(ByteOrderTest, LittleEndianLoadsTakeTheLowByteFirstAtAnyAddress)
{
    EXPECT_EQ(Load16LE(Bytes), 0x0100);
    EXPECT_EQ(Load16LE(Bytes + 1), 0x8201);
    EXPECT_EQ(Load32LE(Bytes + 1), 0xF4038201u);
    EXPECT_EQ(Load64LE(Bytes), 0x078605F403820100ull);
    // Starting one byte in, the last byte read is F8 and becomes the top one. A sign spread from
    // 82, F4 or 86 would spoil the bytes above it.
    EXPECT_EQ(Load64LE(Bytes + 1), 0xF8078605F4038201ull);
}

TEST(ByteOrderTest, BigEndianLoadsTakeTheHighByteFirst)
{
    EXPECT_EQ(LoadBE(Bytes + 1, 3), 0x018203u);
    EXPECT_EQ(LoadBE(Bytes + 3, 2), 0x03F4u);
    EXPECT_EQ(LoadBE(Bytes, 8), 0x00018203F4058607ull);
}

// Each store writes exactly its bytes, in its order, and leaves the next ones.
TEST(ByteOrderTest, StoresWriteTheirBytesInOrderAndNoMore)
{
    // The last case gives StoreBE more value than its count takes: 0xFFFF0102 with 2 bytes keeps
    // the low 01 02 and drops FFFF.
    struct {
        void (*store)(uint8_t*);
        std::vector<uint8_t> written;
    } cases[] = {
        {[](uint8_t* at) { Store16LE(at, 0xA1B2); }, {0xB2, 0xA1}},
        {[](uint8_t* at) { Store32LE(at, 0xA1B2C3D4u); }, {0xD4, 0xC3, 0xB2, 0xA1}},
        {[](uint8_t* at) { Store64LE(at, 0x0102030405060708ull); }, {8, 7, 6, 5, 4, 3, 2, 1}},
        {[](uint8_t* at) { StoreBE(at, 0x123456, 3); }, {0x12, 0x34, 0x56}},
        {[](uint8_t* at) { StoreBE(at, 0xFFFF0102, 2); }, {0x01, 0x02}},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> buffer(12, 0xEE);
        // Index 1 leaves a guard byte in front, and even the 8-byte store, filling 1 to 8, leaves
        // 9 to 11 as 0xEE.
        c.store(buffer.data() + 1);
        std::vector<uint8_t> expected(12, 0xEE);
        std::copy(c.written.begin(), c.written.end(), expected.begin() + 1);
        EXPECT_EQ(buffer, expected);
    }
}

TEST(ByteOrderTest, AppendsGrowTheBufferByTheStoredBytes)
{
    std::vector<uint8_t> out = {0x55};
    Append16LE(out, 0x0102);
    Append32LE(out, 0x03040506u);
    AppendBE(out, 0x0708, 2);
    EXPECT_EQ(out, (std::vector<uint8_t>{0x55, 0x02, 0x01, 0x06, 0x05, 0x04, 0x03, 0x07, 0x08}));
    // One starting byte and two from Append16LE come first, so the 32-bit value begins at index 3.
    EXPECT_EQ(Load32LE(out.data() + 3), 0x03040506u);
    EXPECT_EQ(LoadBE(out.data() + 7, 2), 0x0708u);
}

} // namespace
