// What an arrow key in the main window does to the view. Pure, so that it
// can be worked out and tested without a window.
#pragma once

#include "rom/rom_image.h"
#include "view/view_state.h"

enum class KeyFollowUp {
    Nothing,    // the key is not one of the view's
    Repaint,    // the whole client area is to be painted again
    OpenEditor, // the string editor dialog is to be opened, with no repaint
};

struct KeyEffect {
    ScriptViewState state; // the view after the key
    KeyFollowUp followUp;
};

// Up and Down move one page (Up stops at page 0; Down stops at the last page
// of the table and before a page that would begin at the image end, recording
// the page starts it needs to tell), Right switches between the images, Left
// opens the editor. Every other key changes nothing.
KeyEffect ApplyViewKey(const ScriptViewState& state, const RomImage& reference, int virtualKey);
