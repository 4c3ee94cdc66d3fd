#include "script/reserved_space.h"

#include "rom/cartridge_header.h"
#include "rom/rom_layout.h"
#include "script/translatable_lines.h"

std::vector<ByteSpan> ReservedSpans()
{
    return {{0, static_cast<int32_t>(HeaderEnd)}, {FontSheetBase, FontSheetBase + GlyphSheetSpan}};
}

static bool Overlap(const ByteSpan& a, const ByteSpan& b)
{
    return a.start < b.end && b.start < a.end;
}

RangeHolding WhatRangeHolds(const ByteSpan& range, const std::vector<ScriptLine>& lines,
                            const std::vector<PointerCandidate>& candidates)
{
    const std::vector<ByteSpan> reserved = ReservedSpans();
    if (Overlap(range, reserved[0]))
        return {Holding::Header, reserved[0].start, reserved[0].start};
    if (Overlap(range, reserved[1]))
        return {Holding::GlyphSheet, reserved[1].start, reserved[1].start};
    for (const ScriptLine& line : lines) {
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
