/*
 * Makes image pairs from a base image or a seed, so that patch code meets known kinds of change.
 * The seeded builders each create one generator and hand it by reference to the helpers, so the
 * order of the draws is part of the result: moving a call changes what the later calls draw. The
 * demo pair is copied from the demo builder and takes no seed.
 */
#include "tools/demo/edited_images.h"

#include "rom/char_table.h"
#include "tools/demo/demo_images.h"

#include <algorithm>
#include <memory>
#include <random>

namespace {

constexpr size_t ImageSize = size_t{8} << 20;

// Gives a value from 0 to `limit` - 1. `limit` must be at least 1, because at 0 the subtraction
// would wrap to the largest size_t.
size_t Below(std::mt19937& random, size_t limit)
{
    return std::uniform_int_distribution<size_t>(0, limit - 1)(random);
}

// Rewrites `count` strings: most get new text (16-bit units of character
// codes 0..92, as the script holds), every third the text of another string
// of the image, as a translation that reuses a word.
void RewriteStrings(std::vector<uint8_t>& image, const std::vector<uint8_t>& from, int count, std::mt19937& random)
{
    for (int i = 0; i < count; ++i) {
        // An even length from 4 to 62 bytes. Both images must be longer than that, or the
        // subtractions below would wrap.
        const size_t length = 2 * (2 + Below(random, 30));
        // Clearing the low bit keeps the 16-bit units aligned: 1001 becomes 1000. Rounding down
        // cannot push the end past the image.
        const size_t at = Below(random, image.size() - length) & ~size_t{1};
        if (i % 3 == 2) {
            const size_t copyFrom = Below(random, from.size() - length);
            std::copy_n(from.begin() + copyFrom, length, image.begin() + at);
            continue;
        }
        for (size_t unit = 0; unit < length; unit += 2) {
            image[at + unit] = static_cast<uint8_t>(Below(random, CharTableSize));
            image[at + unit + 1] = 0;
        }
    }
}

std::vector<uint8_t> RandomBytes(size_t count, std::mt19937& random)
{
    std::vector<uint8_t> bytes(count);
    for (uint8_t& byte : bytes)
        byte = static_cast<uint8_t>(random());
    return bytes;
}

}  // namespace

ImagePair MakeEditedPair(const std::vector<uint8_t>& base, ImageEdit edit, uint32_t seed)
{
    std::mt19937 random(seed);
    ImagePair pair{base, base};
    std::vector<uint8_t>& target = pair.target;
    const size_t middle = base.size() / 2;
    switch (edit) {
    case ImageEdit::ScatteredStrings:
        RewriteStrings(target, base, 300, random);
        break;
    case ImageEdit::LongRun:
        // The run is cleared first, so some of the 20 strings may land inside it.
        std::fill_n(target.begin() + middle, 256 << 10, uint8_t{0xFF});
        RewriteStrings(target, base, 20, random);
        break;
    case ImageEdit::Grown: {
        RewriteStrings(target, base, 100, random);
        const std::vector<uint8_t> inserted = RandomBytes(64 << 10, random);
        target.insert(target.begin() + middle, inserted.begin(), inserted.end());
        // Appended: new code, then a copy of early data, then free space.
        const std::vector<uint8_t> code = RandomBytes(128 << 10, random);
        target.insert(target.end(), code.begin(), code.end());
        // The three appended parts are 128, 384 and 512 KiB, 1 MiB together. With the insertion,
        // an 8 MiB base grows to 9 MiB and 64 KiB.
        target.insert(target.end(), base.begin() + 4096, base.begin() + 4096 + (384 << 10));
        target.resize(target.size() + (512 << 10), 0xFF);
        break;
    }
    case ImageEdit::Shrunk:
        RewriteStrings(target, base, 100, random);
        // Everything behind the gap moves down by 64 KiB, so equal data then sits at different
        // offsets in source and target.
        target.erase(target.begin() + middle, target.begin() + middle + (64 << 10));
        target.resize(target.size() - (1 << 20));
        break;
    case ImageEdit::CutShort:
        target.resize(target.size() - 123457);
        break;
    case ImageEdit::Appended: {
        const std::vector<uint8_t> appended = RandomBytes(1 << 20, random);
        target.insert(target.end(), appended.begin(), appended.end());
        break;
    }
    }
    return pair;
}

std::vector<uint8_t> MakeNoiseImage(uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> image = RandomBytes(ImageSize, random);
    // At 62 bytes or less each, 4000 strings cover under 248,000 of the 8,388,608 bytes, so most
    // of the image stays noise.
    RewriteStrings(image, image, 4000, random);
    return image;
}

ImagePair MakeDemoPair()
{
    auto reference = std::make_unique<RomImage>();
    auto working = std::make_unique<RomImage>();
    BuildDemoImages(*reference, *working);
    return ImagePair{std::vector<uint8_t>(reference->bytes, reference->bytes + RomImageSize),
                     std::vector<uint8_t>(working->bytes, working->bytes + RomImageSize)};
}

const char* ImageEditName(ImageEdit edit)
{
    switch (edit) {
    case ImageEdit::ScatteredStrings:
        return "scattered_strings";
    case ImageEdit::LongRun:
        return "long_run";
    case ImageEdit::Grown:
        return "grown";
    case ImageEdit::Shrunk:
        return "shrunk";
    case ImageEdit::CutShort:
        return "cut_short";
    case ImageEdit::Appended:
        return "appended";
    }
    // Reached only by a value outside the enumeration.
    return "?";
}
