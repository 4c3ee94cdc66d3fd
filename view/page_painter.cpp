/*
 * Paints a page in two steps, the layout of all its glyphs and then their drawing, and builds the
 * sample line.
 */
#include "view/page_painter.h"

#include "view/glyph_renderer.h"
#include "view/page_layout.h"

void BuildSampleLine(char (&line)[SampleLineLength])
{
    for (int i = 0; i < SampleLineLength / 2; ++i) {
        line[2 * i] = static_cast<char>(0xE0 + i);
        line[2 * i + 1] = ' ';
    }
}

void PaintScriptPage(ScriptViewState& state, const RomImage& reference, const RomImage& working,
                     const PixelRect& client, PixelTarget& target, const MovedLines& moved)
{
    PageLayout layout = LayOutPage(state, reference, working, CellsInside(client), moved);
    // Keeps the page starts just found, so that a later paint need not walk the same pages again.
    RecordPageEntries(state, layout.entries);
    const RomImage& shown = ShownImage(state, reference, working);
    for (const GlyphCall& glyph : layout.glyphs)
        DrawGlyph(target, shown, glyph.line, glyph.column, glyph.code);
}
