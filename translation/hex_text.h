// Numbers written in hex: offsets as the window prints them, ranges of
// offsets ("0094460-009A17C"), and the digits of unit tokens and code points.
#pragma once

#include "rom/byte_span.h"

#include <cstdint>
#include <string>
#include <string_view>

// The value of one hex digit (either case), or -1 for any other character.
int HexDigitValue(char c);

// The value of `digits`: 1 to 8 hex digits (either case) and nothing else;
// false otherwise.
bool ParseHexDigits(std::string_view digits, uint32_t* value);

// Appends `value` in upper-case hex digits, at least `minDigits` of them
// (leading zeros), more where the value needs them.
void AppendHex(uint32_t value, int minDigits, std::string& out);

// The offset as the window prints it: OffsetDigitCount (7) upper-case hex
// digits ("0094460"), 8 past 0xFFFFFFF. AppendOffset appends the same to `out`.
std::string FormatOffset(int32_t offset);
void AppendOffset(int32_t offset, std::string& out);

// Reads an offset written in hex, with or without "0x"; false unless `text`
// is 1 to 8 hex digits giving a value from 0 to INT32_MAX.
bool ParseOffset(std::string_view text, int32_t* offset);

// A span as START-END, both as the window prints offsets: "0094460-009A17C".
std::string FormatSpan(const ByteSpan& span);

// What is wrong with a text given as START-END.
enum class SpanTextFault {
    None,
    NoDash,     // no '-' between two offsets
    NotOffsets, // a side is not a hex offset (ParseOffset), blanks around it aside
    Backwards,  // START is not below END
};

// Reads "START-END": two hex offsets (ParseOffset, spaces around each
// allowed), END excluded, START below END. `span` gets the two offsets
// whenever both read, so a caller can judge them further even when they run
// backwards.
SpanTextFault ParseSpan(std::string_view text, ByteSpan* span);
