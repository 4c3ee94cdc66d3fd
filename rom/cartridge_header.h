// The cartridge header at the start of an image, as the console's start-up
// code reads it: a title, a game code and a maker, a fixed byte and a
// checksum over them. The logo area before it is not ours to fill.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr size_t HeaderStart = 0xA0;     // the title's first byte
constexpr size_t HeaderTitleBytes = 12;
constexpr size_t HeaderGameCodeAt = 0xAC;
constexpr size_t HeaderGameCodeBytes = 4;
constexpr size_t HeaderMakerAt = 0xB0;
constexpr size_t HeaderMakerBytes = 2;
constexpr size_t HeaderFixedAt = 0xB2;
constexpr uint8_t HeaderFixedValue = 0x96;
constexpr size_t HeaderChecksumAt = 0xBD;
// The bytes an image must hold for its header to be read at all.
constexpr size_t HeaderEnd = 0xC0;

// The checksum of bytes HeaderStart..HeaderChecksumAt-1 of `image` (which
// holds at least HeaderEnd bytes): the byte whose sum with them and 0x19 is 0.
uint8_t HeaderChecksum(const uint8_t* image);

// Why the first `size` bytes of `image` hold no cartridge header, or an
// empty text when they do: too short, the fixed byte not HeaderFixedValue,
// or the checksum not the one the header's bytes give.
std::string HeaderProblem(const uint8_t* image, size_t size);

// Writes title, game code and maker (each cut or padded with zeros to its
// field), the fixed byte and the checksum into `image`.
void WriteHeader(uint8_t* image, const std::string& title, const std::string& gameCode, const std::string& maker);
