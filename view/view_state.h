// Which page of which image the main window shows, and where the pages start.
#pragma once

#include "rom/rom_image.h"
#include "rom/script_pages.h"

#include <cstdint>

struct ScriptViewState {
    int32_t pageIndex; // the page shown; it begins at PageTable[pageIndex]
    bool showWorking;  // the working image is shown, else the reference image
    // Entry k: offset of the first unit of page k's first line. Each entry
    // follows from the one before and the reference image alone.
    int32_t PageTable[PageTableSize];
    // Entries 0 to recordedThrough hold recorded page starts; the later ones
    // have never been worked out and are not to be read.
    int32_t recordedThrough;
};

// The view as start-up leaves it for the first paint: page 0 of the
// reference image, beginning at FirstPageOffset, and nothing else recorded.
ScriptViewState InitialViewState();

// `working` while state.showWorking is set, else `reference`.
const RomImage& ShownImage(const ScriptViewState& state, const RomImage& reference, const RomImage& working);
