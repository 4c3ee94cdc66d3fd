// The page layout over arbitrary images: the input is laid around a page
// start in the reference and the working image, with any view and any
// visible area. Every glyph lies in the page's 30 lines and in the visible
// cells, each line shows its offset and the shown image's bytes of its
// script string (a moved line, the first of the page start's, the bytes of
// its working place, inside the image), and the page starts it records are
// even and never decrease.
#include "fuzz/fuzz_check.h"
#include "rom/byte_order.h"
#include "rom/rom_image.h"
#include "rom/script_scan.h"
#include "view/page_layout.h"

#include <cstdlib>
#include <cstring>

// Images for all runs. Wherever the input is not, spaces and control units
// alternate, so every line is short. Each run puts that filler back.
static RomImage Reference;
static RomImage Working;

static void Fill(int32_t from, int32_t count)
{
    for (int32_t at = from; at < from + count; ++at) {
        Reference.bytes[at] = (at & 2) ? 0xFF : 0x00;
        Working.bytes[at] = Reference.bytes[at];
    }
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fill(0, RomImageSize);
    return 0;
}


static int32_t Read32(const uint8_t* data)
{
    return static_cast<int32_t>(Load32LE(data));
}

// The glyphs the page shows on `line`, which begins at `start`, all in
// `visible`: its characters from `from` up to `end`.
static void CheckLine(const PageLayout& layout, size_t* next, const RomImage& shown, int32_t line, int32_t start,
                      int32_t from, int64_t end)
{
    for (; *next < layout.glyphs.size() && layout.glyphs[*next].line == line; ++*next) {
        const GlyphCall& glyph = layout.glyphs[*next];
        if (glyph.column < OffsetDigitCount) {
            int32_t digit = (start >> (4 * (OffsetDigitCount - 1 - glyph.column))) & 0xF;
            Require(glyph.code == OffsetDigitCode(digit));
        } else if (glyph.column == ColonColumn) {
            Require(glyph.code == ColonCode);
        } else {
            Require(glyph.column >= FirstCharColumn);
            int64_t unit = static_cast<int64_t>(from) + 2 * (static_cast<int64_t>(glyph.column) - FirstCharColumn);
            Require(unit < end && unit < RomImageSize);
            Require(glyph.code == shown.bytes[unit]);
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 12)
        return 0;
    ScriptViewState state = InitialViewState();
    state.PageTable[0] = (Read32(data) & 0x7FFFFE) % RomImageSize;
    state.showWorking = (data[4] & 1) != 0;
    state.pageIndex = data[4] >> 6; // pages 0 to 3: the ones before are worked out first
    const CellArea visible = {data[5] % 40, data[5] % 40 + data[6] % 40, data[7], data[7] + data[8] * 4};
    // The input's rest, half for each image, from the page start on.
    const uint8_t* content = data + 9;
    const int32_t half = static_cast<int32_t>((size - 9) / 2);
    const int32_t start = state.PageTable[0];
    const int32_t count = half < RomImageSize - start ? half : RomImageSize - start;
    std::memcpy(Reference.bytes + start, content, count);
    std::memcpy(Working.bytes + start, content + half, count);

    // The page start's line moved anywhere, up to 16 K units long, or nothing moved.
    MovedLines moved;
    if (data[4] & 2)
        moved.push_back({start, (Read32(data) ^ 0x5A5A5A) & 0x7FFFFE, data[8] * 64});
    PageLayout layout = LayOutPage(state, Reference, Working, visible, moved);

    // Entries 1 to pageIndex + 1, in order; each page start even and not
    // before the one before it, and never past the image.
    Require(layout.entries.size() == static_cast<size_t>(state.pageIndex) + 1);
    int32_t previous = start;
    for (size_t i = 0; i < layout.entries.size(); ++i) {
        Require(layout.entries[i].index == static_cast<int32_t>(i) + 1);
        Require(layout.entries[i].offset % 2 == 0 && layout.entries[i].offset >= previous &&
                layout.entries[i].offset <= RomImageSize);
        previous = layout.entries[i].offset;
    }

    // Glyphs in drawing order: line by line, column by column, all visible.
    for (size_t i = 0; i < layout.glyphs.size(); ++i) {
        const GlyphCall& glyph = layout.glyphs[i];
        Require(glyph.line >= 0 && glyph.line < LinesPerPage);
        Require(glyph.line >= visible.firstLine && glyph.line < visible.endLine);
        Require(glyph.column >= visible.firstColumn && glyph.column < visible.endColumn);
        Require(glyph.code >= 0 && glyph.code < 256);
        if (i > 0) {
            const GlyphCall& before = layout.glyphs[i - 1];
            Require(before.line < glyph.line || (before.line == glyph.line && before.column < glyph.column));
        }
    }

    // Each line as the line starts say, from the page's own start.
    const RomImage& shown = state.showWorking ? Working : Reference;
    int32_t lineStart = state.pageIndex == 0 ? start : layout.entries[state.pageIndex - 1].offset;
    size_t next = 0;
    for (int32_t line = 0; line < LinesPerPage; ++line) {
        if (line == NextPageLine)
            Require(layout.entries.back().offset == lineStart);
        const MovedLine* there = state.showWorking ? FindMovedLine(moved, lineStart) : nullptr;
        if (there)
            CheckLine(layout, &next, shown, line, lineStart, there->workingOffset,
                      there->workingOffset + 2 * static_cast<int64_t>(there->workingLength));
        else if (lineStart < RomImageSize)
            CheckLine(layout, &next, shown, line, lineStart, lineStart, FindStringEnd(Reference, lineStart));
        lineStart = NextLineStart(Reference, lineStart);
    }
    Require(next == layout.glyphs.size());

    Fill(start, count);
    return 0;
}
