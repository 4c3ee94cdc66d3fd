/*
 * Turns a view state and the two images into a list of glyphs and page starts, leaving the state
 * itself unchanged until the caller asks. LayOutPage gets any missing page starts from
 * EntriesUpTo, walks the page's lines by the reference image and hands each to LayOutLine, which
 * keeps only the glyphs in visible cells. The entries it returns reach the page table only through
 * RecordPageEntries.
 */
#include "view/page_layout.h"

#include <algorithm>

std::vector<PageEntry> EntriesUpTo(const ScriptViewState& state, const RomImage& reference, int32_t page)
{
    std::vector<PageEntry> entries;
    page = std::min(page, PageTableSize - 1);
    int32_t pos = state.PageTable[state.recordedThrough];
    // With recordedThrough 2 and `page` 5 this gives entries 3, 4 and 5, each worked out from the
    // start before it; with `page` 2 or less it gives none.
    for (int32_t k = state.recordedThrough; k < page; ++k) {
        pos = NextPageStart(reference, pos);
        entries.push_back({k + 1, pos});
    }
    return entries;
}

static bool Contains(const CellArea& area, int32_t line, int32_t column)
{
    return line >= area.firstLine && line < area.endLine && column >= area.firstColumn && column < area.endColumn;
}

static void AddGlyph(PageLayout& layout, const CellArea& visible, int32_t line, int32_t column, int32_t code)
{
    if (Contains(visible, line, column))
        layout.glyphs.push_back({line, column, code});
}

// The offset digits of `pos`, the colon and the visible characters of the
// line: `units` units of the shown image from `from` on; only the units whose
// cells can be seen are looked up there.
static void LayOutLine(PageLayout& layout, const RomImage& shown, const CellArea& visible, int32_t line, int32_t pos,
                       int32_t from, int64_t units)
{
    for (int32_t column = 0; column < OffsetDigitCount; ++column) {
        int32_t digit = (pos >> (4 * (OffsetDigitCount - 1 - column))) & 0xF;
        AddGlyph(layout, visible, line, column, OffsetDigitCode(digit));
    }
    AddGlyph(layout, visible, line, ColonColumn, ColonCode);

    if (line < visible.firstLine || line >= visible.endLine || from < 0)
        return;
    // Cuts the count at the image end: `from` 6 bytes before it leaves room for 3 units, whatever
    // length was passed.
    units = std::min<int64_t>(units, (RomImageSize - static_cast<int64_t>(from)) / 2);
    // Columns become unit numbers: visible columns 12 up to 20, the end excluded, give units 3 up
    // to 11.
    int64_t firstShown = std::max<int64_t>(0, static_cast<int64_t>(visible.firstColumn) - FirstCharColumn);
    int64_t endShown = std::min<int64_t>(units, static_cast<int64_t>(visible.endColumn) - FirstCharColumn);
    for (int64_t unit = firstShown; unit < endShown; ++unit) {
        int32_t column = static_cast<int32_t>(FirstCharColumn + unit);
        layout.glyphs.push_back({line, column, shown.bytes[from + 2 * unit]});
    }
}

PageLayout LayOutPage(const ScriptViewState& state, const RomImage& reference, const RomImage& working,
                      const CellArea& visible, const MovedLines& moved)
{
    PageLayout layout;
    if (state.pageIndex < 0 || state.pageIndex > LastPageIndex)
        return layout;
    const RomImage& shown = ShownImage(state, reference, working);

    layout.entries = EntriesUpTo(state, reference, state.pageIndex);
    // The new entries are not in the table yet, so PageTable[pageIndex] may be read only when none
    // were missing.
    const int32_t start = layout.entries.empty() ? state.PageTable[state.pageIndex] : layout.entries.back().offset;
    WalkLines(reference, start, LinesPerPage, [&](int32_t line, int32_t pos, int32_t end) {
        // Noted before the image end is tested, so that a next page beginning there still gets its
        // entry.
        if (line == NextPageLine)
            layout.entries.push_back({state.pageIndex + 1, pos});
        // A line at the image end has no unit to show, not even an offset.
        if (pos >= RomImageSize)
            return true;
        const MovedLine* there = state.showWorking ? FindMovedLine(moved, pos) : nullptr;
        if (there)
            LayOutLine(layout, shown, visible, line, pos, there->workingOffset, there->workingLength);
        else
            LayOutLine(layout, shown, visible, line, pos, pos, (end - pos) / 2);
        return true;
    });
    return layout;
}

void RecordPageEntries(ScriptViewState& state, const std::vector<PageEntry>& entries)
{
    for (const PageEntry& entry : entries) {
        if (entry.index < 0 || entry.index >= PageTableSize)
            continue;
        state.PageTable[entry.index] = entry.offset;
        // Painting an earlier page again brings an entry already recorded, which must not lower
        // recordedThrough.
        state.recordedThrough = std::max(state.recordedThrough, entry.index);
    }
}
