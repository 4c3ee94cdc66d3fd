// Which page of which image the main window shows, and where the pages start.
#pragma once

#include "rom/rom_image.h"

#include <cstdint>

// The fixed start of page 0.
constexpr int32_t FirstPageOffset = 0x94460;
constexpr int32_t PageTableSize = 1000;
// Painting page p records entry p + 1, so the last page that can be shown is 998.
constexpr int32_t LastPageIndex = PageTableSize - 2;

struct ScriptViewState {
    int32_t pageIndex;   // the page shown; it begins at PageTable[pageIndex]
    int32_t showWorking; // 0 shows ReferenceImage, 1 shows WorkingImage
    // Entry k: offset of the first unit of page k's first line. Each entry
    // follows from the one before and ReferenceImage alone.
    int32_t PageTable[PageTableSize];
    // Entries 0 to recordedThrough hold recorded page starts; the later ones
    // have never been worked out and are not to be read.
    int32_t recordedThrough;
};

// The view of the one main window: set by start-up, changed by the arrow
// keys, its page starts recorded by the painter.
extern ScriptViewState ViewState;

// WorkingImage while ViewState.showWorking is set, else ReferenceImage.
const RomImage& ShownImage();

// The view of a fresh process, before start-up: all zero.
void ResetViewState();
