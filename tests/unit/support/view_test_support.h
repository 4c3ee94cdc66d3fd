// Crafted images and a fixture for the script view's tests.
#pragma once

#include "rom/rom_image.h"
#include "tests/unit/support/test_support.h"
#include "view/rgb_canvas.h"
#include "view/view_state.h"

#include <cstdint>
#include <string>
#include <vector>

namespace view_testing {

// The view's tests start from two zero images of their own.
using ViewTest = testing_support::ImagePairTest;

// A pixel target that keeps every Plot call, in order.
struct PlotCall {
    int32_t x;
    int32_t y;
    Colour colour;
    bool operator==(const PlotCall& other) const
    {
        return x == other.x && y == other.y && colour == other.colour;
    }
};
class RecordingTarget final : public PixelTarget {
public:
    void Plot(int32_t x, int32_t y, Colour colour) override { calls.push_back({x, y, colour}); }
    std::vector<PlotCall> calls;
};

// The number of pixels of `canvas` that are not black.
size_t LitPixels(const RgbCanvas& canvas);

// Whether two views are the same byte for byte, page table included.
bool SameView(const ScriptViewState& a, const ScriptViewState& b);

// Control units (0xFFFF) over [from, to).
void FillControlUnits(RomImage& image, int32_t from, int32_t to);

// A font in which the glyph of every code 0..255 shows that code: top row
// pixel i is colour index 1 when bit i of the code is set; row 1 is all
// index 3 (the glyph is there); the last pixel of the bottom tile is index 7
// (the bottom tile was read from the right place).
void PutCodeFont(RomImage& image);
// The code whose glyph the code font drew into cell (line, column) of a
// painted page; -1 when the cell holds no glyph.
int CodeAt(const RgbCanvas& canvas, int line, int column);
// CodeAt for columns 0 to 9 of `line`: a line's offset, colon, blank and first character.
std::vector<int> CanvasLine(const RgbCanvas& canvas, int line);
// What CanvasLine reads for a line at `offset` whose text begins with `letter`.
std::vector<int> OneLetterLine(int32_t offset, char letter);

// The image of a small script: control units everywhere, the code font,
// and `lines` from FirstPageOffset on, each text ended by one control unit.
// Returns the offset of each line.
std::vector<int32_t> PutScript(RomImage& image, const std::vector<std::string>& lines);

// `count` one-character lines ("A", "B", ...), enough for many pages.
std::vector<std::string> ManyLines(int count);

// Writes both images to their files in the current folder.
void WriteImageFiles(const RomImage& reference, const RomImage& working);

// A script of `count` one-letter lines: capitals in `reference`, the same
// lines in small letters in `working`, so the two views tell apart. Returns
// each line's offset.
std::vector<int32_t> PutCapitalAndSmallLetterScripts(RomImage& reference, RomImage& working, int count);

// Cell glyph codes of the offset digits and colon that start a line at `offset`.
std::vector<int> OffsetCodes(int32_t offset);

// A message that moved, as `import --relocate` leaves it: in `reference`
// (a PutScript script) the lines "HELLO" (ended by 0xFF00) and "WORLD" (by
// the end unit 0xFFFF) and a pointer to it at 0x1000; in `working` a copy
// "HALLO" / "WELT" at 0x700000 that the pointer now leads to.
struct MovedMessage {
    int32_t hello, world, stay; // reference offsets; `stay` a line after it that did not move
    int32_t copy;
};
MovedMessage PutMovedMessage(RomImage& reference, RomImage& working);

}  // namespace view_testing
