/*
 * Turns the command line into a RenderOptions in one pass from left to right, where an option with
 * a value also consumes the argument after it. Numbers go through one strict parser that the page
 * and both sides of the size share. The first bad argument ends the pass with a message, and
 * options read before it stay stored, so the result counts only when true is returned. A repeated
 * option overwrites its earlier value.
 */
#include "tools/render/render_options.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

const char* RenderUsage()
{
    // The limits here are plain text, not built from MaxRenderSide and MaxRenderPixels, so a
    // change to either constant has to be repeated here.
    return "usage: kestovar-render [--page N] [--working] [--size WIDTHxHEIGHT] --out FILE.png\n"
           "\n"
           "Starts the script viewer headless in the current folder, which holds\n"
           "Kestovar.gba and Kestovar_Hack.gba, presses Down N times and Right once\n"
           "with --working, paints the main window and writes its client area as an\n"
           "8-bit RGB PNG.\n"
           "\n"
           "  --page N              page to show (0 or more; Down stops at the last page)\n"
           "  --working             show the working image instead of the reference; a\n"
           "                        message its pointers moved is drawn where they now\n"
           "                        lead, through the end units (/HEX lines) of the\n"
           "                        table the window reads\n"
           "  --size WIDTHxHEIGHT   client area in pixels (default 792x573, the client\n"
           "                        area of the 800 x 600 window; each side 1 to 16384,\n"
           "                        at most 64 million pixels in all)\n"
           "  --out FILE.png        where to write the picture (required)\n"
           "  --help                this text\n"
           "\n"
           "Load warnings are written to stderr as \"Unable to open input file\" lines.\n"
           "The sample line of Windows-1252 characters that the program draws with\n"
           "TextOutA is not in the picture: it is drawn in the window system's font,\n"
           "which the renderer does not have (at the default size it lies below the\n"
           "client area anyway).\n";
}

// A decimal number of `max` or less, digits only.
static bool ParseNumber(const char* text, long max, long* value)
{
    // Empty text would pass the digit loop and read as 0; a size such as "x573" gets here with an
    // empty width.
    if (!*text)
        return false;
    // strtol itself would accept leading spaces and a sign, so "+5" and "-1" are turned away
    // first.
    for (const char* c = text; *c; ++c)
        if (*c < '0' || *c > '9')
            return false;
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    char* end = nullptr;
    long parsed = std::strtol(text, &end, 10);
    if (errno == ERANGE || *end || parsed > max)
        return false;
    *value = parsed;
    return true;
}

static bool ParseSize(const char* text, int* width, int* height)
{
    // Splits at the first x: "792x573" gives "792" and "573", while "1x2x3" leaves "2x3", which
    // the digit check refuses.
    const char* x = std::strchr(text, 'x');
    if (!x)
        return false;
    std::string first(text, x);
    long w = 0, h = 0;
    if (!ParseNumber(first.c_str(), MaxRenderSide, &w) || !ParseNumber(x + 1, MaxRenderSide, &h))
        return false;
    if (w < 1 || h < 1)
        return false;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

bool ParseRenderOptions(int argc, char** argv, RenderOptions* options, std::string* error)
{
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            options->help = true;
        } else if (arg == "--working") {
            options->working = true;
        } else if (arg == "--page") {
            long page = 0;
            // `hasValue` is tested first, so the next argument is read only when there is one. The
            // INT_MAX limit keeps the cast to int below exact.
            if (!hasValue || !ParseNumber(argv[i + 1], INT_MAX, &page)) {
                *error = "--page needs a page number of 0 or more, got " +
                         std::string(hasValue ? "\"" + std::string(argv[i + 1]) + "\"" : "nothing");
                return false;
            }
            options->page = static_cast<int>(page);
            ++i;
        } else if (arg == "--size") {
            if (!hasValue || !ParseSize(argv[i + 1], &options->width, &options->height)) {
                *error = "--size needs WIDTHxHEIGHT with each side from 1 to " + std::to_string(MaxRenderSide) +
                         ", got " + std::string(hasValue ? "\"" + std::string(argv[i + 1]) + "\"" : "nothing");
                return false;
            }
            // Sides that pass on their own can still be too many pixels together: 16384x16384 is
            // 268,435,456.
            long long pixels = static_cast<long long>(options->width) * options->height;
            if (pixels > MaxRenderPixels) {
                *error = "--size " + std::string(argv[i + 1]) + " is " + std::to_string(pixels) +
                         " pixels; at most " + std::to_string(MaxRenderPixels) + " (64 million) are drawn";
                return false;
            }
            ++i;
        } else if (arg == "--out") {
            if (!hasValue || !*argv[i + 1]) {
                *error = "--out needs a file name";
                return false;
            }
            options->out = argv[++i];
        } else {
            *error = "unknown argument \"" + arg + "\"";
            return false;
        }
    }
    // Checked after the loop so that --out may stand anywhere, and --help works without it.
    if (!options->help && options->out.empty()) {
        *error = "--out FILE.png is required";
        return false;
    }
    return true;
}
