/*
 * Works out which bytes of an image may receive a message that no longer fits its place.
 * TakenSpans gathers what must be left alone, using NamedMessageSpans for the messages that
 * pointers name. FindFreeSpace then scans for filler runs and has AddOutside cut the taken and
 * reserved spans out of them. The taken spans may overlap and come in any order, since
 * FindFreeSpace merges them before cutting.
 */
#include "script/free_space.h"

#include <algorithm>

std::vector<ByteSpan> NamedMessageSpans(const RomImage& image, const std::vector<PointerCandidate>& candidates,
                                        const EndUnits& ends)
{
    std::vector<int32_t> named;
    for (const PointerCandidate& candidate : candidates)
        named.push_back(candidate.names);
    // Ascending order lets the check against the last span alone catch a repeated or inner start.
    std::sort(named.begin(), named.end());
    std::vector<ByteSpan> spans;
    for (int32_t start : named) {
        // A start inside the span before (two tables, a second pointer into
        // a message) adds nothing, so each byte is scanned once.
        if (!spans.empty() && spans.back().Holds(start))
            continue;
        const int32_t end = MessageEnd(image, start, ends);
        // With no end unit the span runs to the image end, so nothing after that start is offered
        // as free.
        spans.push_back({start, end < 0 ? RomImageSize : end});
    }
    return spans;
}

// The parts of `range` outside the merged, sorted `taken`.
static void AddOutside(const ByteSpan& range, const std::vector<ByteSpan>& taken, int32_t minimum,
                       std::vector<ByteSpan>& out)
{
    int32_t at = std::max<int32_t>(range.start, 0);
    const int32_t end = std::min<int32_t>(range.end, RomImageSize);
    // The first span ending after `at`; binary search works because merged spans have ascending
    // ends.
    auto next = std::upper_bound(taken.begin(), taken.end(), at,
                                 [](int32_t offset, const ByteSpan& span) { return offset < span.end; });
    while (at < end) {
        // A span already open at `at` gives stop == at, an empty piece that `minimum` drops. With
        // range 100 to 300, taken 150 to 200 and minimum 64, the piece 100 to 150 is dropped and
        // 200 to 300 kept.
        const int32_t stop = next == taken.end() ? end : std::min(end, std::max(at, next->start));
        if (stop - at >= minimum)
            out.push_back({at, stop});
        if (next == taken.end())
            break;
        at = std::max(at, next->end);
        ++next;
    }
}

std::vector<ByteSpan> FindFreeSpace(const RomImage& image, const std::vector<ByteSpan>& taken,
                                    const std::vector<ByteSpan>& given)
{
    std::vector<ByteSpan> all = taken;
    for (const ByteSpan& span : ReservedSpans())
        all.push_back(span);
    const std::vector<ByteSpan> blocked = MergeSpans(all);
    std::vector<ByteSpan> free;
    for (int32_t at = 0; at < RomImageSize;) {
        if (image.bytes[at] != FreeByte) {
            ++at;
            continue;
        }
        int32_t end = at;
        while (end < RomImageSize && image.bytes[end] == FreeByte)
            ++end;
        if (end - at >= FreeRunMinimum)
            AddOutside({at, end}, blocked, FreeRunMinimum, free);
        at = end;
    }
    // Ranges the user gives count down to one byte, whatever they hold, but still lose their
    // blocked parts.
    for (const ByteSpan& range : given)
        AddOutside(range, blocked, 1, free);
    return MergeSpans(free);
}

std::vector<ByteSpan> TakenSpans(const RomImage& working, const ScriptMessages& messages,
                                 const std::vector<PointerCandidate>& workingPointers, const EndUnits& ends)
{
    std::vector<ByteSpan> taken = NamedMessageSpans(working, workingPointers, ends);
    for (const Message& message : messages.messages) {
        taken.push_back(message.Span());
        taken.push_back(message.WorkingSpan());
    }
    return taken;
}
