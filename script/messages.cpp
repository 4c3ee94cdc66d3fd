/*
 * Groups script lines into messages and tracks where a second image now holds them. FindMessages
 * turns pointer targets into messages sorted by start and not overlapping, the order in which
 * MessageHolding and FollowMoves search them. FollowMoves ties the rest together: it scans the
 * reference's pointers, finds the messages, then checks each rewritten word with ReadMessageCopy
 * before recording a move in the message and its lines. BuildMessage and ReadMessageCopy both take
 * the control units from the reference through ControlAfter, so they follow one layout. Lines must
 * be sorted by offset throughout.
 */
#include "script/messages.h"

#include "rom/byte_order.h"
#include "rom/script_scan.h"

#include <algorithm>

bool IsEndUnit(const EndUnits& ends, uint16_t unit)
{
    return std::find(ends.begin(), ends.end(), unit) != ends.end();
}

static uint16_t UnitAt(const RomImage& image, int32_t at)
{
    return Load16LE(image.bytes + at);
}

int32_t MessageEnd(const RomImage& image, int32_t start, const EndUnits& ends)
{
    if (ends.empty() || start < 0)
        return -1;
    // Goes unit by unit from `start`, and the bound keeps both bytes of the last unit inside the
    // image. With `start` 100 and an end unit at 108 the result is 110.
    for (int32_t at = start; at <= RomImageSize - 2; at += 2)
        if (IsEndUnit(ends, UnitAt(image, at)))
            return at + 2;
    return -1;
}

// The index of the first line of `lines` starting at or after `offset`.
static size_t FirstLineFrom(const std::vector<ScriptLine>& lines, int32_t offset)
{
    // A binary search, so `lines` must be sorted by offset; the result is `lines.size()` when no
    // line starts that late.
    return static_cast<size_t>(std::lower_bound(lines.begin(), lines.end(), offset,
                                                [](const ScriptLine& line, int32_t at) { return line.offset < at; }) -
                               lines.begin());
}

std::vector<Message> FindMessages(const RomImage& reference, const std::vector<ScriptLine>& lines,
                                  const std::vector<PointerCandidate>& candidates, const EndUnits& ends)
{
    std::vector<int32_t> named;
    for (const PointerCandidate& candidate : candidates)
        if (candidate.kind != PointerKind::Rejected)
            named.push_back(candidate.names);
    // Sorting lets the loop below compare each start with the last message alone, and dropping
    // duplicates leaves one start for several pointers to the same line.
    std::sort(named.begin(), named.end());
    named.erase(std::unique(named.begin(), named.end()), named.end());

    std::vector<Message> messages;
    for (int32_t start : named) {
        // Each byte is scanned once: a start inside the message before is
        // a line of that message.
        if (!messages.empty() && start < messages.back().end)
            continue;
        const int32_t end = MessageEnd(reference, start, ends);
        if (end < 0)
            continue;
        const size_t first = FirstLineFrom(lines, start);
        // The named offset must be exactly a line's start; a pointer to anything else makes no
        // message.
        if (first == lines.size() || lines[first].offset != start)
            continue;
        const size_t past = FirstLineFrom(lines, end);
        // The working span begins equal to the reference span, which is what Moved() reads as not
        // moved.
        messages.push_back({start, end, first, past - first, start, end});
    }
    return messages;
}

const Message* MessageHolding(const std::vector<Message>& messages, int32_t lineOffset)
{
    // Finds the first message starting after the offset and steps back one, the last that could
    // hold it. With messages at 100 to 120 and 200 to 220, offset 150 leads back to the first,
    // which ends too early, so the result is nullptr. The pointer returned leads into `messages`
    // and lasts as long as that vector is left alone.
    auto after = std::upper_bound(messages.begin(), messages.end(), lineOffset,
                                  [](int32_t offset, const Message& message) { return offset < message.start; });
    if (after == messages.begin())
        return nullptr;
    --after;
    return after->Span().Holds(lineOffset) ? &*after : nullptr;
}

// Where the control units after line `index` of `message` run in the
// reference: from the end of its text to the next line, or the message's end.
static ByteSpan ControlAfter(const std::vector<ScriptLine>& lines, const Message& message, size_t index)
{
    const ScriptLine& line = lines[message.firstLine + index];
    const int32_t next = index + 1 < message.lineCount ? lines[message.firstLine + index + 1].offset : message.end;
    // Lengths count units and offsets count bytes, hence the doubling: a line at 100 of 5 units
    // with the next at 114 gives 110 to 114, two control units.
    return {line.offset + 2 * line.length, next};
}

static void AppendUnits(const RomImage& image, const ByteSpan& span, std::vector<uint16_t>& out)
{
    for (int32_t at = span.start; at + 1 < span.end && at <= RomImageSize - 2; at += 2)
        out.push_back(UnitAt(image, at));
}

std::vector<uint16_t> BuildMessage(const RomImage& reference, const std::vector<ScriptLine>& lines,
                                   const Message& message, const std::vector<std::vector<uint16_t>>& texts)
{
    std::vector<uint16_t> units;
    for (size_t i = 0; i < message.lineCount; ++i) {
        // A line without an entry in `texts` adds no text, but its control units are still
        // written.
        if (i < texts.size())
            units.insert(units.end(), texts[i].begin(), texts[i].end());
        AppendUnits(reference, ControlAfter(lines, message, i), units);
    }
    return units;
}

// Walks the copy line by line, taking each text's length from `image`, as the translation may be
// longer or shorter, and requiring the control bytes between to equal the reference's. On failure
// `places` may be partly filled and `end` is not set.
bool ReadMessageCopy(const RomImage& reference, const RomImage& image, const std::vector<ScriptLine>& lines,
                     const Message& message, int32_t start, std::vector<ByteSpan>* places, int32_t* end)
{
    // A copy starts a whole string, as any line does.
    if (start < 0 || start % 2 != 0 || start >= RomImageSize || IsCharUnit(image, start - 2))
        return false;
    places->clear();
    int32_t at = start;
    for (size_t i = 0; i < message.lineCount; ++i) {
        const int32_t textEnd = FindStringEnd(image, at);
        // An empty text fails, and so does one that runs to the end of the image, where no end
        // unit could follow.
        if (textEnd == at || textEnd >= RomImageSize)
            return false;
        places->push_back({at, textEnd});
        at = textEnd;
        const ByteSpan control = ControlAfter(lines, message, i);
        const int32_t length = control.end - control.start;
        // The bound is tested first, because std::equal would otherwise read past the image.
        if (at > RomImageSize - length ||
            !std::equal(reference.bytes + control.start, reference.bytes + control.end, image.bytes + at))
            return false;
        at += length;
    }
    *end = at;
    return true;
}

ScriptMessages FollowMoves(const RomImage& reference, const RomImage& working, std::vector<ScriptLine>& lines,
                           const EndUnits& ends)
{
    ScriptMessages found;
    if (ends.empty())
        return found;
    found.referencePointers = ScanPointers(reference, TargetsOf(lines, false));
    found.messages = FindMessages(reference, lines, found.referencePointers, ends);
    std::vector<ByteSpan> places;
    for (const PointerCandidate& candidate : found.referencePointers) {
        const uint32_t now = WordAt(working, candidate.at);
        // Words below the cartridge's base are dropped here so that the unsigned subtraction
        // further down cannot wrap round.
        if (candidate.kind == PointerKind::Rejected || now == WordAt(reference, candidate.at) || now < CartridgeBase)
            continue;
        // The search finds the first message at or after the named offset, so the start is
        // compared again below: a pointer into the middle of a message moves nothing.
        auto message = std::lower_bound(found.messages.begin(), found.messages.end(), candidate.names,
                                        [](const Message& m, int32_t at) { return m.start < at; });
        // The first valid word decides; another pointer to the same message
        // that leads elsewhere is not a move (audit names it).
        if (message == found.messages.end() || message->start != candidate.names || message->Moved())
            continue;
        const uint32_t to = now - CartridgeBase;
        int32_t end = 0;
        // The range is checked while the value is still unsigned; after that the cast to int32_t
        // cannot turn it negative.
        if (to >= static_cast<uint32_t>(RomImageSize) ||
            !ReadMessageCopy(reference, working, lines, *message, static_cast<int32_t>(to), &places, &end))
            continue;
        const RangeHolding over =
            WhatRangeHolds({static_cast<int32_t>(to), end}, lines, found.referencePointers);
        // The message stays unmoved here, so a later pointer to it may still lead to a valid copy.
        if (over.what != Holding::Nothing) {
            found.ledOver.push_back({candidate.at, message->start, static_cast<int32_t>(to), over});
            continue;
        }
        // This word differs from the reference's, which named `start`, so the new place differs
        // from `start` too and Moved() becomes true.
        message->workingStart = static_cast<int32_t>(to);
        message->workingEnd = end;
        for (size_t i = 0; i < message->lineCount; ++i) {
            ScriptLine& line = lines[message->firstLine + i];
            line.movedOffset = places[i].start;
            // Places are in bytes and a line's length in units, so a place from 400 to 424 gives
            // 12.
            line.movedLength = (places[i].end - places[i].start) / 2;
        }
    }
    return found;
}
