/*
 * Tells which bytes must stay as they are: two fixed spans, and whatever script or data a given
 * range touches, tested in a fixed order so that the first hit is the one reported.
 */
#include "script/reserved_space.h"

std::vector<ByteSpan> ReservedSpans()
{
    return {HeaderBytes, GlyphSheetBytes};
}

// Ends are exclusive: {0, 4} and {4, 8} only touch, since 4 < 4 is false.
static bool Overlap(const ByteSpan& a, const ByteSpan& b)
{
    return a.start < b.end && b.start < a.end;
}

RangeHolding WhatRangeHolds(const ByteSpan& range, const std::vector<ScriptLine>& lines,
                            const std::vector<PointerCandidate>& candidates)
{
    if (Overlap(range, HeaderBytes))
        return {Holding::Header, HeaderBytes.start, HeaderBytes.start};
    if (Overlap(range, GlyphSheetBytes))
        return {Holding::GlyphSheet, GlyphSheetBytes.start, GlyphSheetBytes.start};
    for (const ScriptLine& line : lines) {
        // Lengths count 16-bit units, so 5 units take 10 bytes. Zero lengths are skipped because
        // Overlap accepts an empty span lying inside `range`.
        if (line.length > 0 && Overlap(range, {line.offset, line.offset + 2 * line.length}))
            return {Holding::Line, line.offset, line.offset};
        if (line.Moved() && line.movedLength > 0 &&
            Overlap(range, {line.movedOffset, line.movedOffset + 2 * line.movedLength}))
            return {Holding::Line, line.offset, line.movedOffset};
    }
    for (const PointerCandidate& candidate : candidates)
        if (candidate.kind != PointerKind::Rejected && Overlap(range, {candidate.at, candidate.at + PointerBytes}))
            return {Holding::Pointer, candidate.at, candidate.at};
    return {};
}
