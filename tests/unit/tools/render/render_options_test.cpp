/*
 * Checks that command-line parsing limits the canvas by its pixel count and not by its sides, and
 * that naming only an output file gives the default size and page.
 */
#include "tools/render/render_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

bool Parse(std::vector<std::string> arguments, RenderOptions* options, std::string* error)
{
    arguments.insert(arguments.begin(), "kestovar-render");
    // The pointers lead into the strings of `arguments`, so the program name has to go in first:
    // an insert after this would move the strings and leave the pointers dangling.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(&argument[0]);
    return ParseRenderOptions(static_cast<int>(argv.size()), argv.data(), options, error);
}

TEST(RenderOptions, CanvasOfAtMost64MillionPixels)
{
    struct {
        const char* size;
        bool accepted;
    } cases[] = {
        {"16000x4000", true},  // exactly 64 million
        {"8000x8000", true},
        {"16384x3906", true},  // 63,995,904
        {"16000x4001", false}, // 16,000 more
        {"8001x8000", false},
        {"16384x16384", false},
        {"1x16384", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        RenderOptions options;
        std::string error;
        EXPECT_EQ(Parse({"--size", c.size, "--out", "x.png"}, &options, &error), c.accepted) << error;
        // The message is checked too, so that a size refused for another reason does not pass as
        // the pixel limit.
        if (!c.accepted) {
            EXPECT_NE(error.find("at most 64000000"), std::string::npos) << error;
        }
    }
}

TEST(RenderOptions, DefaultsAreTheWindowsClientArea)
{
    RenderOptions options;
    std::string error;
    ASSERT_TRUE(Parse({"--out", "x.png"}, &options, &error)) << error;
    EXPECT_EQ(options.width, 792);
    EXPECT_EQ(options.height, 573);
    EXPECT_EQ(options.page, 0);
    EXPECT_FALSE(options.working);
}

}  // namespace
