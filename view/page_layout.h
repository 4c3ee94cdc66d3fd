// Which glyph goes into which cell of a script page, whose lines are the
// ones rom/script_pages walks, and the page starts it records. Pure: the view state and the images in, the glyphs to draw and
// the page starts to record out, so the painter, the keys and the tests share it.
#pragma once

#include "rom/char_table.h"
#include "rom/moved_lines.h"
#include "rom/rom_image.h"
#include "rom/script_pages.h"
#include "view/glyph_renderer.h"
#include "view/view_state.h"

#include <cstdint>
#include <vector>

constexpr int32_t ColonColumn = 7;
constexpr int32_t FirstCharColumn = 9;
// The glyph after the offset digits: the code of the colon.
constexpr int32_t ColonCode = TextToRomCode(':');

// The glyph code of one hexadecimal digit (0 to 15): the code of its
// character, '0'..'9' or 'A'..'F'.
constexpr int32_t OffsetDigitCode(int32_t digit)
{
    return TextToRomCode(static_cast<uint8_t>("0123456789ABCDEF"[digit]));
}

struct PageEntry {
    int32_t index;  // PageTable entry
    int32_t offset; // the page start it records
};

struct GlyphCall {
    int32_t line;
    int32_t column;
    int32_t code;
};

struct PageLayout {
    std::vector<GlyphCall> glyphs;  // in drawing order
    std::vector<PageEntry> entries; // in recording order
};

// The entries still missing before entry `page` can be read: each page from
// the last recorded entry up to `page` laid out without drawing. Empty when
// entry `page` is already recorded.
std::vector<PageEntry> EntriesUpTo(const ScriptViewState& state, const RomImage& reference, int32_t page);

// One paint of page state.pageIndex: the missing entries before it, the
// glyphs of its 30 lines that fall into `visible` (codes from the shown image,
// reference or working by state.showWorking) and its entry pageIndex + 1.
// Pages are laid out by the reference image; in the working image a line of
// `moved` is drawn from where it now is (under its own offset), every other
// line from its own place.
PageLayout LayOutPage(const ScriptViewState& state, const RomImage& reference, const RomImage& working,
                      const CellArea& visible, const MovedLines& moved = {});

// Stores the entries into the page table and extends what counts as recorded.
void RecordPageEntries(ScriptViewState& state, const std::vector<PageEntry>& entries);
