// A range of bytes of an image or file: the script range a command keeps to,
// free space, a message's place, a line's text.
#pragma once

#include "rom/rom_image.h"

#include <cstdint>
#include <vector>

// The bytes from `start` up to `end`, `end` excluded.
struct ByteSpan {
    int32_t start;
    int32_t end;

    bool Holds(int32_t offset) const { return offset >= start && offset < end; }
    bool operator==(const ByteSpan& other) const { return start == other.start && end == other.end; }
    bool operator!=(const ByteSpan& other) const { return !(*this == other); }
};

// Every offset an image holds.
constexpr ByteSpan WholeImage = {0, RomImageSize};

// `spans` sorted by start, empty ones left out and overlapping or touching
// ones joined into one.
std::vector<ByteSpan> MergeSpans(std::vector<ByteSpan> spans);
