// Where the working image now holds the lines of messages that moved: the
// plain values the view draws a moved line from, worked out by script/
// (FollowMoves) in the shells, so that the view need not know messages.
#pragma once

#include <cstdint>
#include <vector>

struct MovedLine {
    int32_t offset;        // the line's first unit in the reference image: its identity
    int32_t workingOffset; // where the working image's pointers now lead to it
    int32_t workingLength; // its character units there
};

// In offset order, each line once; empty when nothing moved.
using MovedLines = std::vector<MovedLine>;

// The moved line that starts at `offset` in the reference image, or nullptr
// when that line is in its own place.
const MovedLine* FindMovedLine(const MovedLines& moved, int32_t offset);
