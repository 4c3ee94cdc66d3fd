// The script view's lines across every page the view can reach, as a list:
// where each line begins, the page and line where the window first shows it,
// and how many characters it has in the reference image.
#pragma once

#include "rom/byte_span.h"
#include "rom/rom_image.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct ScriptLine {
    int32_t offset; // its first unit, as the window prints it
    int32_t page;   // the first page that shows it, 0 to LastPageIndex
    int32_t line;   // its line on that page, 0 to 29
    int32_t length; // character units in the reference image; 0 for a line of control units
    // Where the working image holds it when its message moved (FollowMoves),
    // and its length there; -1: in its own place, as long as in the reference.
    int32_t movedOffset = -1;
    int32_t movedLength = -1;

    bool Moved() const { return movedOffset >= 0; }
    // Where the working image's pointers lead to it, and its length there.
    int32_t WorkingOffset() const { return Moved() ? movedOffset : offset; }
    int32_t WorkingLength() const { return Moved() ? movedLength : length; }
};

// The lines of pages 0 to LastPageIndex in script order, each once (line 29 of
// a page is line 0 of the next one and is listed with the earlier page), laid
// out as the view does from FirstPageOffset and judged in `reference` alone.
// Lines at the image end, which the view leaves empty, are not listed.
// Only the lines that begin inside `range` are listed.
std::vector<ScriptLine> ScriptLines(const RomImage& reference, const ByteSpan& range = WholeImage);

// The `count` units of `image` from `offset` on, as 16-bit values; none
// outside the image.
std::vector<uint16_t> UnitsAt(const RomImage& image, int32_t offset, int32_t count);

// The units of `line` in `image` at its own place (the reference image's
// text, or the working image's before any move).
std::vector<uint16_t> LineUnits(const RomImage& image, const ScriptLine& line);

// The units of `line` in the working image: where its message now is, if it moved.
std::vector<uint16_t> WorkingLineUnits(const RomImage& working, const ScriptLine& line);
