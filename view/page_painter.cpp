#include "view/page_painter.h"

#include "view/glyph_renderer.h"
#include "view/page_layout.h"
#include "view/view_state.h"

// Where cell (0, 0) of every page lies.
static const CellOrigin PageTextOrigin = {100, 10};

void BuildSampleLine(char (&line)[SampleLineLength])
{
    for (int i = 0; i < SampleLineLength / 2; ++i) {
        line[2 * i] = static_cast<char>(0xE0 + i);
        line[2 * i + 1] = ' ';
    }
}

void PaintScriptPage(HWND hwnd)
{
    PAINTSTRUCT paint;
    HDC hdc = BeginPaint(hwnd, &paint);
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(hdc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));

    char sample[SampleLineLength];
    BuildSampleLine(sample);
    TextOutA(hdc, SampleLineX, SampleLineY, sample, SampleLineLength);

    TextOrigin = PageTextOrigin;
    PageLayout layout = LayOutPage(ViewState, ReferenceImage, WorkingImage, CellsInside(client));
    RecordPageEntries(ViewState, layout.entries);
    for (const GlyphCall& glyph : layout.glyphs)
        DrawGlyph(hdc, glyph.line, glyph.column, glyph.code);

    EndPaint(hwnd, &paint);
}
