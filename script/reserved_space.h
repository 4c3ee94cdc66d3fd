// What an image uses for script or data: space no message is ever written
// over, whatever its bytes, and that no range the user frees may hold.
#pragma once

#include "rom/cartridge_header.h"
#include "rom/rom_layout.h"
#include "script/pointer_scan.h"
#include "script/script_lines.h"
#include "script/translatable_lines.h"

#include <cstdint>
#include <vector>

// What the image uses for script or data, which is never free: the
// cartridge header (the entry branch, the logo the console checks), the
// glyph sheet (a blank glyph is a run of 0xFF), a line's text and a word
// that may be a pointer.
enum class Holding {
    Nothing,
    Header,
    GlyphSheet,
    Line,    // at: the line's start (its reference offset), where: the text's place
    Pointer, // at: the candidate word
};

struct RangeHolding {
    Holding what = Holding::Nothing;
    int32_t at = 0;
    int32_t where = 0;
};

// The cartridge header (the start-up branch, the logo, the title, its
// checksum) and the glyph sheet.
inline constexpr ByteSpan HeaderBytes = {0, static_cast<int32_t>(HeaderEnd)};
inline constexpr ByteSpan GlyphSheetBytes = {FontSheetBase, FontSheetBase + GlyphSheetSpan};

// The spans no message is ever written over, whatever their bytes.
std::vector<ByteSpan> ReservedSpans();

// The first thing of the script or data, in this order (header, glyph
// sheet, a line's text at its reference place or its working one, a
// candidate word other than a rejected one) that overlaps `range`.
RangeHolding WhatRangeHolds(const ByteSpan& range, const std::vector<ScriptLine>& lines,
                            const std::vector<PointerCandidate>& candidates);
