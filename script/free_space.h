// Free space: where a message that grew may be written. Only bytes that no
// pointer can reach count: a run of 0xFF inside a message some word names
// (its end unit may itself be 0xFFFF) is that message's, and the place a
// moved message left keeps its text for any pointer nobody found.
#pragma once

#include "rom/rom_image.h"
#include "script/messages.h"
#include "script/pointer_scan.h"
#include "script/reserved_space.h"

#include <cstdint>
#include <string>
#include <vector>

// A run of this byte, at least FreeRunMinimum long, is free space.
constexpr uint8_t FreeByte = 0xFF;
constexpr int32_t FreeRunMinimum = 64;

// The span of the message each candidate names in `image`: from the line
// start it names through the first end unit (to the image end when none comes).
std::vector<ByteSpan> NamedMessageSpans(const RomImage& image, const std::vector<PointerCandidate>& candidates,
                                        const EndUnits& ends);

// Runs of at least FreeRunMinimum FreeBytes of `image` outside every span of
// `taken` and of ReservedSpans(), joined with the parts of `given` (ranges
// the user frees) outside the same; ascending, overlapping or touching
// ranges merged.
std::vector<ByteSpan> FindFreeSpace(const RomImage& image, const std::vector<ByteSpan>& taken,
                                    const std::vector<ByteSpan>& given);

// What no message may be written over in the working image: the messages the
// working image's candidates name, and every message's reference place and
// working place.
std::vector<ByteSpan> TakenSpans(const RomImage& working, const ScriptMessages& messages,
                                 const std::vector<PointerCandidate>& workingPointers, const EndUnits& ends);
