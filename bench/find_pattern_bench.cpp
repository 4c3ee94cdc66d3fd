// The string search's scan of the whole working image, as the dialog and the
// console's find -i run it, against the plainest scan of 8 MiB there is,
// memchr for a byte that is not there.
#include "editor/string_finds.h"
#include "editor/string_search.h"
#include "rom/char_table.h"
#include "rom/rom_image.h"
#include "tools/demo/demo_images.h"

#include <benchmark/benchmark.h>

#include <cctype>
#include <cstring>
#include <vector>

namespace {

// Ten characters that no line of the demo script holds.
const char AbsentText[] = "Qzxq jvwpy";

// The demo images, built once for all the benchmarks of this file.
RomImage Reference;
RomImage Working;

void PrepareDemoImages()
{
    static bool prepared = false;
    if (!prepared) {
        BuildDemoImages(Reference, Working);
        prepared = true;
    }
}

// The bench's copy of the working image with every 0xFF byte made 0xFE, so
// that memchr for 0xFF runs through all of it: the demo image's noise holds
// every byte value, and memchr's pace does not depend on the other bytes.
RomImage ImageWithoutFF;

void PrepareImageWithoutFF()
{
    for (int32_t i = 0; i < RomImageSize; ++i)
        ImageWithoutFF.bytes[i] = Working.bytes[i] == 0xFF ? 0xFE : Working.bytes[i];
}

void FindPatternNoMatch(benchmark::State& state)
{
    PrepareDemoImages();
    const SearchPattern pattern = BuildSearchPattern(AbsentText);
    if (FindPattern(Working, 0, pattern) != NoMatch) {
        state.SkipWithError("the text occurs in the demo image");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(FindPattern(Working, 0, pattern));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(RomImageSize));
}
BENCHMARK(FindPatternNoMatch)->Unit(benchmark::kMicrosecond);

// The console's find -i of the same text: each letter in either case, so
// the first position has two units for the block scan to rule out.
void FindEitherCaseNoMatch(benchmark::State& state)
{
    PrepareDemoImages();
    std::vector<std::vector<uint16_t>> choices;
    for (const char* c = AbsentText; *c != '\0'; ++c) {
        const uint8_t lower = static_cast<uint8_t>(std::tolower(static_cast<unsigned char>(*c)));
        const uint8_t upper = static_cast<uint8_t>(std::toupper(static_cast<unsigned char>(*c)));
        std::vector<uint16_t> choice = {TextToRomCode(lower)};
        if (upper != lower)
            choice.push_back(TextToRomCode(upper));
        choices.push_back(choice);
    }
    if (!FindEveryStringOf(Working, choices).empty()) {
        state.SkipWithError("the text occurs in the demo image");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(FindEveryStringOf(Working, choices));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(RomImageSize));
}
BENCHMARK(FindEitherCaseNoMatch)->Unit(benchmark::kMicrosecond);

void MemchrBaseline(benchmark::State& state)
{
    PrepareDemoImages();
    PrepareImageWithoutFF();
    for (auto _ : state)
        benchmark::DoNotOptimize(std::memchr(ImageWithoutFF.bytes, 0xFF, RomImageSize));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(RomImageSize));
}
BENCHMARK(MemchrBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace
