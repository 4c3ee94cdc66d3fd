#include "tools/demo/demo_script.h"

#include "rom/char_table.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The page size and the window's width, written out here rather than taken
// from the renderer, so the demo script is checked against what a user sees.
constexpr int PageLines = 30;
constexpr int WindowColumns = 68; // characters visible after the offset column

TEST(DemoScript, ScriptFillsTenPagesAndMostlyFitsTheWindow)
{
    // Page 0 shows 30 lines, every later page 29 new ones.
    EXPECT_GE(DemoScriptLineCount, PageLines + 9 * (PageLines - 1));
    int wideLines = 0;
    for (int line = 0; line < DemoScriptLineCount; ++line)
        wideLines += static_cast<int>(DemoLineText(line).size()) > WindowColumns;
    EXPECT_GE(wideLines, 1) << "no line runs past the right edge of the window";
    EXPECT_LE(wideLines * 20, DemoScriptLineCount) << "more than one line in twenty is wider than the window";
}

TEST(DemoScript, EveryCharacterOfTheTextHasACode)
{
    // A character without a pair (a capital K, a '#') would silently turn
    // into a space in the images.
    for (int line = 0; line < DemoScriptLineCount; ++line) {
        SCOPED_TRACE("line " + std::to_string(line));
        for (const std::string& text : {DemoLineText(line), DemoLineTranslation(line)})
            for (unsigned char character : text)
                EXPECT_EQ(RomCodeToText(TextToRomCode(character)), character) << "in \"" << text << "\"";
    }
}

}  // namespace
