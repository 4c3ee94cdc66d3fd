#include "view/view_state.h"

ScriptViewState ViewState = {};

const RomImage& ShownImage()
{
    return ViewState.showWorking ? WorkingImage : ReferenceImage;
}

void ResetViewState()
{
    ViewState = ScriptViewState{};
}
