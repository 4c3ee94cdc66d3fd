/*
 * Builds the starting view, whose zeroed recordedThrough vouches for entry 0 alone, and picks the
 * shown image.
 */
#include "view/view_state.h"

#include "rom/rom_layout.h"

ScriptViewState InitialViewState()
{
    ScriptViewState state = {};
    state.PageTable[0] = FirstPageOffset;
    return state;
}

const RomImage& ShownImage(const ScriptViewState& state, const RomImage& reference, const RomImage& working)
{
    return state.showWorking ? working : reference;
}
