/*
 * Compares Crc32 with known checksums, then checks that a change at either end of a large buffer
 * alters the result.
 */
#include "patch/crc32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Crc32, GivesThePublishedCheckValues)
{
    struct Case {
        const char* text;
        // Empty input gives 0 because the initial and final inversions of this CRC cancel out.
        uint32_t crc;
    } cases[] = {
        {"", 0x00000000},
        {"a", 0xE8B7BE43},
        {"123456789", 0xCBF43926},  // the check value of CRC-32/ISO-HDLC
        {"The quick brown fox jumps over the lazy dog", 0x414FA339},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = c.text;
        EXPECT_EQ(c.crc, Crc32(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    }
}

TEST(Crc32, SeesEveryByteOfALargeBuffer)
{
    std::vector<uint8_t> bytes(3 << 20, 0x5A);
    const uint32_t before = Crc32(bytes.data(), bytes.size());
    bytes.back() ^= 1;
    EXPECT_NE(before, Crc32(bytes.data(), bytes.size()));
    // Undoes the first change, so the second comparison differs from the original at the front
    // byte alone.
    bytes.back() ^= 1;
    bytes.front() ^= 1;
    EXPECT_NE(before, Crc32(bytes.data(), bytes.size()));
}

}  // namespace
