/*
 * Makes the image pairs that patch tests share, seals hand-written BPS patches, and walks BPS and
 * IPS bytes to list what they hold. The readers carry one position forward through each number and
 * field, with at() checking bounds, so reading past the end throws. They check neither magic nor
 * checksums and count on a well-formed patch.
 */
#include "tests/unit/patch/patch_test_support.h"

#include "patch/crc32.h"
#include "rom/byte_order.h"

#include <gtest/gtest.h>


namespace patch_testing {

const std::vector<NamedPair>& EditedPairs()
{
    static const std::vector<NamedPair> pairs = [] {
        const std::vector<uint8_t> noise = MakeNoiseImage(7);
        std::vector<NamedPair> all;
        all.push_back({"demo", MakeDemoPair()});
        // Seeds run 1, 2, 3 in list order, so reordering AllImageEdits changes the seed an edit
        // gets.
        uint32_t seed = 1;
        for (ImageEdit edit : AllImageEdits)
            all.push_back({ImageEditName(edit), MakeEditedPair(noise, edit, seed++)});
        return all;
    }();
    return pairs;
}

std::vector<uint8_t> Bytes(std::initializer_list<int> values)
{
    std::vector<uint8_t> bytes;
    for (int value : values)
        bytes.push_back(static_cast<uint8_t>(value));
    return bytes;
}

std::vector<uint8_t> Text(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

void SealBps(std::vector<uint8_t>& patch, const std::vector<uint8_t>& source, const std::vector<uint8_t>& target)
{
    Append32LE(patch, Crc32(source.data(), source.size()));
    Append32LE(patch, Crc32(target.data(), target.size()));
    // Must come last: this sum also covers the eight bytes appended just above.
    Append32LE(patch, Crc32(patch.data(), patch.size()));
}

void ResealBps(std::vector<uint8_t>& patch)
{
    patch.resize(patch.size() - 4);
    Append32LE(patch, Crc32(patch.data(), patch.size()));
}

// The format's number: 7 bits a byte, last byte flagged by bit 7, each
// continuation adding one more unit of the next place.
static uint64_t ReadNumber(const std::vector<uint8_t>& patch, size_t& at)
{
    // Bytes 00 81 give 256: the first adds 0, the step to the next place adds 128, then 1 * 128 is
    // added and bit 7 stops the loop.
    uint64_t value = 0;
    uint64_t shift = 1;
    for (;;) {
        const uint8_t byte = patch.at(at++);
        value += (byte & 0x7F) * shift;
        if (byte & 0x80)
            return value;
        shift <<= 7;
        value += shift;
    }
}

BpsActionCounts CountBpsActions(const std::vector<uint8_t>& patch)
{
    BpsActionCounts result{{0, 0, 0, 0}};
    size_t at = 4;
    ReadNumber(patch, at);
    ReadNumber(patch, at);
    at += ReadNumber(patch, at);
    const size_t end = patch.size() - 12;
    while (at < end) {
        // The low two bits pick the action, the rest is its length minus one. Command 9 is action
        // 1 with 3 literal bytes to skip; actions 2 and 3 carry one offset number instead.
        const uint64_t command = ReadNumber(patch, at);
        const int action = static_cast<int>(command & 3);
        ++result.counts[action];
        if (action == 1)
            at += (command >> 2) + 1;
        else if (action >= 2)
            ReadNumber(patch, at);
    }
    EXPECT_EQ(end, at) << "the actions do not end at the footer";
    return result;
}

// The `count` bytes of `patch` from `at`, high byte first; throws past its end.
static size_t BigEndianAt(const std::vector<uint8_t>& patch, size_t at, int count)
{
    patch.at(at + static_cast<size_t>(count) - 1);
    return static_cast<size_t>(LoadBE(patch.data() + at, count));
}

std::vector<IpsRecord> ReadIpsRecords(const std::vector<uint8_t>& patch)
{
    std::vector<IpsRecord> records;
    size_t at = 5;
    // The end mark sits where an offset would, so no record may start at 0x454F46.
    while (!(patch.at(at) == 'E' && patch.at(at + 1) == 'O' && patch.at(at + 2) == 'F')) {
        const size_t offset = BigEndianAt(patch, at, 3);
        const size_t size = BigEndianAt(patch, at + 3, 2);
        at += 5;
        // Size zero marks a run: a two-byte length and one fill byte follow.
        if (size == 0) {
            records.push_back({offset, BigEndianAt(patch, at, 2), true});
            at += 3;
        } else {
            records.push_back({offset, size, false});
            at += size;
        }
    }
    return records;
}

}  // namespace patch_testing
