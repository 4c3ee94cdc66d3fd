// The byte orders of the words in files and images: a cartridge and BPS keep
// the low byte first, IPS the high byte first. Every value is put together
// from its bytes, so no read depends on the host's order or on alignment.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr uint16_t Load16LE(const uint8_t* at)
{
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}

constexpr uint32_t Load32LE(const uint8_t* at)
{
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

constexpr uint64_t Load64LE(const uint8_t* at)
{
    return static_cast<uint64_t>(Load32LE(at)) | static_cast<uint64_t>(Load32LE(at + 4)) << 32;
}

constexpr void Store16LE(uint8_t* at, uint16_t value)
{
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

constexpr void Store32LE(uint8_t* at, uint32_t value)
{
    for (int byte = 0; byte < 4; ++byte)
        at[byte] = static_cast<uint8_t>(value >> (8 * byte));
}

constexpr void Store64LE(uint8_t* at, uint64_t value)
{
    Store32LE(at, static_cast<uint32_t>(value));
    Store32LE(at + 4, static_cast<uint32_t>(value >> 32));
}

// The `count` bytes from `at` (at most 8), the first the highest.
constexpr uint64_t LoadBE(const uint8_t* at, int count)
{
    uint64_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | at[i];
    return value;
}

// The low `count` bytes of `value` (at most 8) from `at`, the highest first.
constexpr void StoreBE(uint8_t* at, uint64_t value, int count)
{
    for (int i = 0; i < count; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * (count - 1 - i)));
}

inline void Append16LE(std::vector<uint8_t>& out, uint16_t value)
{
    out.resize(out.size() + 2);
    Store16LE(out.data() + out.size() - 2, value);
}

inline void Append32LE(std::vector<uint8_t>& out, uint32_t value)
{
    out.resize(out.size() + 4);
    Store32LE(out.data() + out.size() - 4, value);
}

inline void AppendBE(std::vector<uint8_t>& out, uint64_t value, int count)
{
    out.resize(out.size() + static_cast<size_t>(count));
    StoreBE(out.data() + out.size() - count, value, count);
}
