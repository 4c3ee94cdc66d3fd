// kestovar-render: the script viewer started headless on the stand-in, paged
// with real key messages, its main window written as a PNG.
#include "platform/standin/standin.h"
#include "tools/render/png_writer.h"
#include "tools/render/render_options.h"
#include "view/startup.h"
#include "view/view_state.h"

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

    standin::SetMessageBoxHook([](const standin::MessageBoxRecord& box) {
        std::fprintf(stderr, "%s\n", box.text.c_str());
        return IDOK;
    });
    HWND window = StartScriptView(GetModuleHandleA(NULL), SW_SHOWNORMAL);
    if (!window)
        return 1;
    standin::SetClientSize(window, options.width, options.height);

    // Down does nothing past the last page of the table, so more presses
    // would change nothing.
    int presses = std::min(options.page, LastPageIndex);
    for (int i = 0; i < presses; ++i)
        standin::PressKey(window, VK_DOWN);
    if (options.working)
        standin::PressKey(window, VK_RIGHT);
    standin::PumpMessages();

    if (!WriteCanvasPng(standin::ClientCanvas(window), options.out, &error)) {
        std::fprintf(stderr, "kestovar-render: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
