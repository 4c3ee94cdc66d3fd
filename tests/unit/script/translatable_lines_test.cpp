/*
 * Checks which script lines count as text to translate: a line needs a character other than a
 * space and must start outside the glyph sheet. Hand-built lines over strings in the reference
 * image go one by one through HasTextToTranslate, then together through TranslatableLines, and
 * both must agree.
 */
#include "script/translatable_lines.h"

#include "tests/unit/support/test_support.h"

#include <gtest/gtest.h>

using testing_support::ImagePairTest;
using testing_support::PutScriptString;

namespace {

class TranslatableLinesTest : public ImagePairTest {};

TEST_F(TranslatableLinesTest, SpacesOnlyAndGlyphSheetLinesAreLeftOut)
{
    const int32_t text = FirstPageOffset;
    PutScriptString(reference_, text, "   a  ");
    const int32_t spaces = text + 0x100;
    PutScriptString(reference_, spaces, "    ");
    // The sheet is 8 glyph rows of 2 KiB.
    const int32_t sheetEnd = FontSheetBase + 16384;
    PutScriptString(reference_, FontSheetBase - 4, "ab");
    // Must come before the c: the control unit ending this b lands on sheetEnd, where the next
    // call puts its letter.
    PutScriptString(reference_, sheetEnd - 2, "b");
    PutScriptString(reference_, sheetEnd, "c");
    PutScriptString(reference_, FontSheetBase + 64, "xyz");
    struct Case {
        const char* name;
        ScriptLine line;
        bool kept;
    } cases[] = {
        {"a letter among spaces", {text, 0, 0, 6}, true},
        {"spaces only", {spaces, 0, 1, 4}, false},
        {"no characters", {spaces + 0x40, 0, 2, 0}, false},
        // Judged by its start: the last letters before the sheet run into it.
        {"starts just before the sheet", {FontSheetBase - 4, 5, 0, 2}, true},
        {"starts at the sheet", {FontSheetBase, 5, 1, 3}, false},
        {"inside the sheet", {FontSheetBase + 64, 5, 2, 3}, false},
        {"last unit of the sheet", {sheetEnd - 2, 5, 3, 1}, false},
        {"first unit after the sheet", {sheetEnd, 5, 4, 1}, true},
    };
    std::vector<ScriptLine> all;
    std::vector<int32_t> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HasTextToTranslate(reference_, c.line), c.kept);
        all.push_back(c.line);
        if (c.kept)
            expected.push_back(c.line.offset);
    }
    std::vector<int32_t> kept;
    for (const ScriptLine& line : TranslatableLines(reference_, all))
        kept.push_back(line.offset);
    // Order counts as well as membership: the kept lines come out as they went in, here text,
    // FontSheetBase - 4, sheetEnd.
    EXPECT_EQ(kept, expected);
}

} // namespace
