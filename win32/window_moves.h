// The lines of the window's working image that its pointers now lead
// elsewhere: the messages that moved, found as the console finds them
// (FollowMoves), handed to the view as plain values.
#pragma once

#include "rom/moved_lines.h"
#include "rom/rom_image.h"

#include <cstdint>
#include <vector>

// What the window draws the working image's moved lines from, worked out at
// start-up.
extern MovedLines WorkingMovedLines;

// The moved lines of `working` against `reference`, messages ended by
// `ends` (the window's table's /HEX units; none: nothing moved), in offset
// order: each line at its working place, as `lines --working` reads it.
MovedLines FindMovedLines(const RomImage& reference, const RomImage& working, const std::vector<uint16_t>& ends);

// The end units of the table file start-up reads the working image through
// (ChooseWorkingTable's), none when it has none or cannot be read.
std::vector<uint16_t> WindowEndUnits();
