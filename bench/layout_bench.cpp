// The page layout and the painter: what a page costs to work out and to draw.
#include "platform/standin/standin.h"
#include "rom/rom_image.h"
#include "tools/demo/demo_images.h"
#include "view/glyph_renderer.h"
#include "view/page_layout.h"
#include "view/startup.h"
#include "view/view_state.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

// The demo images: a real-looking script from the first page on and a font.
void BuildBenchScript()
{
    BuildDemoImages(ReferenceImage, WorkingImage);
}

ScriptViewState StartedView()
{
    ScriptViewState state = {};
    state.PageTable[0] = FirstPageOffset;
    return state;
}

constexpr CellArea WindowCells = {0, 32, 0, 70};

void BM_LayOutScriptPage(benchmark::State& run)
{
    ResetImages();
    BuildBenchScript();
    ScriptViewState view = StartedView();
    for (auto _ : run) {
        PageLayout layout = LayOutPage(view, ReferenceImage, WorkingImage, WindowCells);
        benchmark::DoNotOptimize(layout.glyphs.data());
    }
}
BENCHMARK(BM_LayOutScriptPage);

// One line of 3.9 million spaces: every unit is judged, 61 are drawn.
void BM_LayOutZeroImagePage(benchmark::State& run)
{
    ResetImages();
    ScriptViewState view = StartedView();
    for (auto _ : run) {
        PageLayout layout = LayOutPage(view, ReferenceImage, WorkingImage, WindowCells);
        benchmark::DoNotOptimize(layout.glyphs.data());
    }
}
BENCHMARK(BM_LayOutZeroImagePage)->Unit(benchmark::kMillisecond);

// Page 998 asked for with only page 0 recorded: 998 pages worked out first.
void BM_LayOutLastPageUnrecorded(benchmark::State& run)
{
    ResetImages();
    BuildBenchScript();
    ScriptViewState view = StartedView();
    view.pageIndex = LastPageIndex;
    for (auto _ : run) {
        PageLayout layout = LayOutPage(view, ReferenceImage, WorkingImage, WindowCells);
        benchmark::DoNotOptimize(layout.entries.data());
    }
}
BENCHMARK(BM_LayOutLastPageUnrecorded)->Unit(benchmark::kMillisecond);

// A whole paint on the stand-in: fill, layout and every SetPixel of the page.
void PaintBenchmark(benchmark::State& run, bool zeroImage)
{
    standin::Reset();
    ResetImages();
    ResetScriptView();
    HWND window = StartScriptView(GetModuleHandleA(NULL), SW_SHOWNORMAL);
    standin::ClearMessageBoxes();
    // Whatever files the folder holds, the page is the benchmark's own.
    ResetImages();
    if (!zeroImage)
        BuildBenchScript();
    uint64_t pixels = 0;
    for (auto _ : run) {
        InvalidateRect(window, NULL, TRUE);
        uint64_t before = standin::SetPixelCount();
        UpdateWindow(window);
        pixels = standin::SetPixelCount() - before;
    }
    run.counters["SetPixel"] = static_cast<double>(pixels);
    standin::Reset();
    ResetImages();
    ResetScriptView();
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
