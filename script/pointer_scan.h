// The words of an image that may be pointers to script lines. The game
// reaches each message through a 32-bit little-endian word holding the
// cartridge address of its first line (CartridgeBase + its offset), most
// often in a table of such words; code and graphics hold words of that form
// by chance, so every candidate says how far it can be trusted.
#pragma once

#include "rom/byte_span.h"
#include "rom/rom_image.h"
#include "rom/rom_layout.h"
#include "script/script_lines.h"

#include <cstdint>
#include <string>
#include <vector>

// Pointers are aligned words.
constexpr int32_t PointerBytes = 4;
// So many consecutive words naming line starts make a pointer table.
constexpr int32_t PointerTableRun = 3;

enum class PointerKind {
    Table,    // in a run of at least PointerTableRun words that each name a line start: trusted
    Lone,     // a word alone: a pointer, or code or graphics that happen to read as one
    Rejected, // inside a line's text or the glyph sheet: never a pointer, never written
};

// "table", "lone", "rejected", as the pointers command prints them.
const char* PointerKindName(PointerKind kind);

struct PointerCandidate {
    int32_t at;    // the word's offset, a multiple of PointerBytes
    int32_t names; // the line start it names (its value - CartridgeBase)
    PointerKind kind;
    std::string why; // what made it that kind
};

// What a scan looks for: the offsets a pointer may name, and the text of the
// lines, which no pointer sits in.
struct PointerTargets {
    std::vector<int32_t> lineStarts;  // ascending
    std::vector<ByteSpan> lineTexts;  // ascending by start, each a line's character units
};

// The targets of `lines` in the reference image (each at its own place), or,
// with `working`, in the working image: a moved line is named at its new
// place and at its old one, which still holds its earlier text.
PointerTargets TargetsOf(const std::vector<ScriptLine>& lines, bool working);

// The word `image` holds at `at` (little-endian), or 0 past the image.
uint32_t WordAt(const RomImage& image, int32_t at);

// Every aligned word of `image` naming one of the targets' line starts, in
// offset order, each with its kind: rejected where the word overlaps a
// line's text or the glyph sheet, table where it stands in a run of at least
// PointerTableRun consecutive words naming line starts, lone otherwise.
std::vector<PointerCandidate> ScanPointers(const RomImage& image, const PointerTargets& targets);

// The candidate at `at`, or nullptr.
const PointerCandidate* CandidateAt(const std::vector<PointerCandidate>& candidates, int32_t at);
