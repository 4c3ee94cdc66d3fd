// The script's messages: what the game reaches through one pointer. A
// message starts at a line start that a pointer names and runs through the
// first end unit after it (a control unit the table file names with /HEX):
// its lines, the control units between them and that end unit. A message
// that grew is moved whole into free space, so the identity of its lines
// (their reference offsets) is kept through where the pointers now lead.
#pragma once

#include "rom/rom_image.h"
#include "script/pointer_scan.h"
#include "script/reserved_space.h"
#include "script/script_lines.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The units that end a message; none: no message is known, nothing moves.
using EndUnits = std::vector<uint16_t>;

bool IsEndUnit(const EndUnits& ends, uint16_t unit);

// The offset past the first end unit at or after `start`, or -1 when none
// comes before the image ends.
int32_t MessageEnd(const RomImage& image, int32_t start, const EndUnits& ends);

struct Message {
    int32_t start;     // its first line, in the reference image
    int32_t end;       // past its end unit, in the reference image
    size_t firstLine;  // index of its first line in the lines it was found among
    size_t lineCount;
    // Where the working image holds it: the same as start and end unless it moved.
    int32_t workingStart;
    int32_t workingEnd;

    bool Moved() const { return workingStart != start; }
    ByteSpan Span() const { return {start, end}; }
    ByteSpan WorkingSpan() const { return {workingStart, workingEnd}; }
};

// The messages of `lines` (script order) in `reference`: one for each line
// start that a candidate other than a rejected one names, through the first
// end unit after it. A named line inside an earlier message belongs to that
// message: a second pointer into it, not a message of its own. In start order.
std::vector<Message> FindMessages(const RomImage& reference, const std::vector<ScriptLine>& lines,
                                  const std::vector<PointerCandidate>& candidates, const EndUnits& ends);

// The message holding the line that starts at `lineOffset` (a reference
// offset), or nullptr when no pointer reaches it.
const Message* MessageHolding(const std::vector<Message>& messages, int32_t lineOffset);

// The units of `message` built over its control units in `reference`: each
// line's text from `texts` (one per line, in order), then the control units
// that follow it there, through the end unit.
std::vector<uint16_t> BuildMessage(const RomImage& reference, const std::vector<ScriptLine>& lines,
                                   const Message& message, const std::vector<std::vector<uint16_t>>& texts);

// Where each line of `message` lies in `image` when a copy of it starts at
// `start`: a whole string there (no character unit just before it), the
// same control units as in `reference`, each line a run of at least one
// character unit (as any line of the reference is). False when
// `image` holds no such copy there; else `places` (offset, length) per line
// and `end` past its end unit.
bool ReadMessageCopy(const RomImage& reference, const RomImage& image, const std::vector<ScriptLine>& lines,
                     const Message& message, int32_t start, std::vector<ByteSpan>* places, int32_t* end);

// A word that leads a message to a copy of it over what the reference uses
// (another message's line, a pointer, the header, the glyph sheet): no move,
// for no move ever writes there, and nothing may be written through it.
struct LedOver {
    int32_t at;         // the word
    int32_t message;    // the message its reference value names
    int32_t to;         // where it leads now
    RangeHolding over;  // the first thing the copy there lies over
};

// What the script's pointers say of the two images: the candidates of the
// reference image (a rewritten word is judged by what it was), the messages,
// and the words that lead over live data (each moved line's place is in
// the lines).
struct ScriptMessages {
    std::vector<PointerCandidate> referencePointers;
    std::vector<Message> messages;
    std::vector<LedOver> ledOver; // by word
};

// Finds the messages of `lines` and follows the moves the working image
// made: a message moved when a reference candidate naming its first line
// (not a rejected one) holds another word in `working`, naming a copy of the
// message there (ReadMessageCopy) in space the reference does not use for
// script or data (WhatRangeHolds; a copy over any is in `ledOver`). Sets
// each moved line's movedOffset and movedLength. Without end units there
// are no messages, and nothing moved.
ScriptMessages FollowMoves(const RomImage& reference, const RomImage& working, std::vector<ScriptLine>& lines,
                           const EndUnits& ends);
