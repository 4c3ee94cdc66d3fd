// The page layout and the painter: what a page costs to work out and to draw.
#include "rom/rom_image.h"
#include "tools/demo/demo_images.h"
#include "view/page_layout.h"
#include "view/page_painter.h"
#include "view/rgb_canvas.h"
#include "view/view_state.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <utility>

namespace {

// The images laid out and painted: zero, as a program that read no file
// has them, or the demo images.
RomImage Reference;
RomImage Working;

void ZeroImages()
{
    std::memset(Reference.bytes, 0, RomImageSize);
    std::memset(Working.bytes, 0, RomImageSize);
}

// The demo images: a real-looking script from the first page on and a font.
void BuildBenchScript()
{
    BuildDemoImages(Reference, Working);
}

constexpr CellArea WindowCells = {0, 32, 0, 70};

void BM_LayOutScriptPage(benchmark::State& run)
{
    ZeroImages();
    BuildBenchScript();
    ScriptViewState view = InitialViewState();
    for (auto _ : run) {
        PageLayout layout = LayOutPage(view, Reference, Working, WindowCells);
        benchmark::DoNotOptimize(layout.glyphs.data());
    }
}
BENCHMARK(BM_LayOutScriptPage);

// One line of 3.9 million spaces: every unit is judged, 61 are drawn.
void BM_LayOutZeroImagePage(benchmark::State& run)
{
    ZeroImages();
    ScriptViewState view = InitialViewState();
    for (auto _ : run) {
        PageLayout layout = LayOutPage(view, Reference, Working, WindowCells);
        benchmark::DoNotOptimize(layout.glyphs.data());
    }
}
BENCHMARK(BM_LayOutZeroImagePage)->Unit(benchmark::kMillisecond);

// Page 998 asked for with only page 0 recorded: 998 pages worked out first.
void BM_LayOutLastPageUnrecorded(benchmark::State& run)
{
    ZeroImages();
    BuildBenchScript();
    ScriptViewState view = InitialViewState();
    view.pageIndex = LastPageIndex;
    for (auto _ : run) {
        PageLayout layout = LayOutPage(view, Reference, Working, WindowCells);
        benchmark::DoNotOptimize(layout.entries.data());
    }
}
BENCHMARK(BM_LayOutLastPageUnrecorded)->Unit(benchmark::kMillisecond);

// A whole paint into a canvas of the window's client area: the layout and
// every pixel of the page, through the pixel target as the window paints it.
void PaintBenchmark(benchmark::State& run, bool zeroImage)
{
    ZeroImages();
    if (!zeroImage)
        BuildBenchScript();
    ScriptViewState view = InitialViewState();
    RgbCanvas canvas(792, 573);
    for (auto _ : run) {
        RgbCanvas fresh(792, 573);
        PaintScriptPage(view, Reference, Working, fresh.Area(), fresh);
        benchmark::DoNotOptimize(fresh.Pixels().data());
        canvas = std::move(fresh);
    }
    size_t lit = 0;
    for (Colour pixel : canvas.Pixels())
        lit += pixel != 0;
    run.counters["lit pixels"] = static_cast<double>(lit);
}

void BM_PaintScriptPage(benchmark::State& run)
{
    PaintBenchmark(run, false);
}
BENCHMARK(BM_PaintScriptPage)->Unit(benchmark::kMillisecond);

void BM_PaintZeroImagePage(benchmark::State& run)
{
    PaintBenchmark(run, true);
}
BENCHMARK(BM_PaintZeroImagePage)->Unit(benchmark::kMillisecond);

}  // namespace
