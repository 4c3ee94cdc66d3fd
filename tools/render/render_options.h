// The command line of kestovar-render.
#pragma once

#include <string>

struct RenderOptions {
    int page = 0;          // Down is pressed this many times
    bool working = false;  // Right is pressed once, to show the working image
    int width = 792;       // client area of the 800 x 600 main window
    int height = 573;
    std::string out;       // PNG file to write
    bool help = false;
};

// Largest client area accepted, so that a typo cannot ask for gigabytes:
// each side, and the pixels in all.
constexpr int MaxRenderSide = 16384;
constexpr long long MaxRenderPixels = 64000000;

// Reads argv[1..]; on a bad argument returns false with a message in `error`.
bool ParseRenderOptions(int argc, char** argv, RenderOptions* options, std::string* error);

// The --help text.
const char* RenderUsage();
