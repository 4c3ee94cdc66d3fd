// What an arrow key in the main window does to the view. Pure, so that it
// can be worked out and tested without a window.
#pragma once

#include "rom/rom_image.h"
#include "view/view_state.h"

// The virtual-key codes of the four arrow keys, numbered as the window
// system numbers them, so a key message's code is passed on as it comes.
constexpr int ArrowLeftKey = 0x25;
constexpr int ArrowUpKey = 0x26;
constexpr int ArrowRightKey = 0x27;
constexpr int ArrowDownKey = 0x28;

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
