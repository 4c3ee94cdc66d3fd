// playtest's headless emulator: frames a second of the demo cartridge,
// beside the console's own 59.73 (a 16.78 MHz clock, 280,896 cycles a frame).
#include "cli/emulator_mgba.h"
#include "rom/rom_image.h"
#include "tools/demo/demo_images.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double ConsoleFramesPerSecond = 16777216.0 / 280896.0;

void BM_PlayDemoFrames(benchmark::State& run)
{
    const auto reference = std::make_unique<RomImage>();
    const auto working = std::make_unique<RomImage>();
    BuildDemoImages(*reference, *working);
    const std::vector<uint8_t> image(working->bytes, working->bytes + RomImageSize);
    std::string error;
    std::unique_ptr<Emulator> emulator = Emulator::Boot(image, &error);
    if (!emulator) {
        run.SkipWithError(error.c_str());
        return;
    }
    uint64_t frame = 0;
    for (auto _ : run) {
        // A press of A every 60 frames: the engine redraws as a playtest makes it.
        emulator->RunFrame(frame % 60 < 6 ? KeyA : 0);
        ++frame;
    }
    run.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frame), benchmark::Counter::kIsRate);
    run.counters["console_frames_per_second"] = ConsoleFramesPerSecond;
}
BENCHMARK(BM_PlayDemoFrames);

}  // namespace
