// kestovar-render: the script viewer's page painted headless. It loads the
// images of the current folder as the program does, presses Down and Right
// on the view as the user would, paints the page into a canvas of the
// window's client size (the working image's moved messages where its
// pointers now lead, through the table the window reads) and writes it as a PNG.
#include "tools/render/png_writer.h"
#include "tools/render/render_options.h"
#include "view/page_painter.h"
#include "view/rgb_canvas.h"
#include "view/view_keys.h"
#include "view/view_state.h"
#include "win32/window_document.h"
#include "win32/window_moves.h"

#include <algorithm>
#include <cstdio>

int main(int argc, char** argv)
{
    RenderOptions options;
    std::string error;
    if (!ParseRenderOptions(argc, argv, &options, &error)) {
        std::fprintf(stderr, "kestovar-render: %s\n\n%s", error.c_str(), RenderUsage());
        return 2;
    }
    if (options.help) {
        std::fputs(RenderUsage(), stdout);
        return 0;
    }

    ImageLoadReport report = LoadImages();
    if (!report.referenceLoaded)
        std::fprintf(stderr, "%s\n", UnreadImageWarning);
    if (!report.workingLoaded)
        std::fprintf(stderr, "%s\n", UnreadImageWarning);

    // Down does nothing past the last page of the table, so more presses
    // would change nothing.
    ScriptViewState view = InitialViewState();
    int presses = std::min(options.page, LastPageIndex);
    for (int i = 0; i < presses; ++i)
        view = ApplyViewKey(view, ReferenceImage, ArrowDownKey).state;
    if (options.working)
        view = ApplyViewKey(view, ReferenceImage, ArrowRightKey).state;

    RgbCanvas canvas(options.width, options.height);
    const MovedLines moved = FindMovedLines(ReferenceImage, WorkingImage, WindowEndUnits());
    PaintScriptPage(view, ReferenceImage, WorkingImage, canvas.Area(), canvas, moved);
    if (!WriteCanvasPng(canvas, options.out, &error)) {
        std::fprintf(stderr, "kestovar-render: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
