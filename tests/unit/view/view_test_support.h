// Crafted images and a fixture for the script view's tests.
#pragma once

#include "platform/standin/standin.h"
#include "rom/rom_image.h"
#include "tests/unit/support/test_support.h"
#include "view/view_state.h"

#include <cstdint>
#include <string>
#include <vector>

namespace view_testing {

// A fresh process for the view as well: no page recorded, nothing shown.
class ViewTest : public testing_support::KestovarTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

// The view as start-up leaves it: page 0 at FirstPageOffset, nothing else recorded.
ScriptViewState StartedView();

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
// canvas painted with TextOrigin (100, 10); -1 when the cell holds no glyph.
int CodeAt(const standin::Canvas& canvas, int line, int column);
// CodeAt for columns 0 to 9 of `line`: a line's offset, colon, blank and first character.
std::vector<int> CanvasLine(const standin::Canvas& canvas, int line);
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

// Both image files of a script of `count` one-letter lines: capitals in the
// reference, the same lines in small letters in the working copy, so the two
// views tell apart. Leaves the script in both images; returns each line's offset.
std::vector<int32_t> WriteCapitalAndSmallLetterFiles(int count);

// Cell glyph codes of the offset digits and colon that start a line at `offset`.
std::vector<int> OffsetCodes(int32_t offset);

}  // namespace view_testing
