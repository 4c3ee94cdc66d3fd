// What the main window shows: one page of script in the game's font, and the
// sample line of Windows-1252 characters that the window draws in its own
// font beside it.
#pragma once

#include "rom/moved_lines.h"
#include "rom/rom_image.h"
#include "view/pixel_target.h"
#include "view/view_state.h"

// Client position and length of the sample line.
constexpr int SampleLineX = 10;
constexpr int SampleLineY = 600;
constexpr int SampleLineLength = 60;

// Fills `line` with the 30 characters 0xE0 to 0xFD, each followed by a space.
void BuildSampleLine(char (&line)[SampleLineLength]);

// Paints page state.pageIndex of the shown image onto a black client area
// of the size `client`: every glyph whose cell reaches into it, in layout
// order, through `target`, a line of `moved` in the working image from where
// it now is (LayOutPage). Records the page starts it works out in `state`.
void PaintScriptPage(ScriptViewState& state, const RomImage& reference, const RomImage& working,
                     const PixelRect& client, PixelTarget& target, const MovedLines& moved = {});
