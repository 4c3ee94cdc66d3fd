// Pairs of images for patch tests and benchmarks: a seeded, repeatable edit
// of a base image, as a translation or a hack changes a cartridge.
#pragma once

#include <cstdint>
#include <vector>

enum class ImageEdit {
    ScatteredStrings,  // a few hundred strings rewritten in place, some copied from elsewhere
    LongRun,           // a 256 KiB stretch cleared to 0xFF, and a few strings
    Grown,             // 64 KiB inserted in the middle and 1 MiB appended
    Shrunk,            // 64 KiB taken out of the middle and the end cut off
    CutShort,          // the base cut 123,457 bytes short, nothing else changed
    Appended,          // the base whole, then 1 MiB of new bytes
};

// Every edit, in the order tests and benchmarks list them.
constexpr ImageEdit AllImageEdits[] = {ImageEdit::ScatteredStrings, ImageEdit::LongRun, ImageEdit::Grown,
                                       ImageEdit::Shrunk, ImageEdit::CutShort, ImageEdit::Appended};

struct ImagePair {
    std::vector<uint8_t> source;
    std::vector<uint8_t> target;
};

// `base` as the source and its edit as the target; the same seed always gives
// the same bytes. `base` must hold at least 4 MiB.
ImagePair MakeEditedPair(const std::vector<uint8_t>& base, ImageEdit edit, uint32_t seed);

// An 8 MiB image of seeded noise with script-like stretches.
std::vector<uint8_t> MakeNoiseImage(uint32_t seed);

// The demo reference and working images as a pair.
ImagePair MakeDemoPair();

// A name for `edit`, for test and benchmark labels.
const char* ImageEditName(ImageEdit edit);
