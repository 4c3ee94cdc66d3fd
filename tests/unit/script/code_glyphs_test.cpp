/*
 * Checks how a glyph is to be made for a text from glyphs the font already has. GlyphRecipeFor
 * takes the table of drawn glyphs and the planned table, and returns a kind with the codes to
 * build from; the first test covers the kinds, the second a group that relies on a letter only
 * planned.
 */
#include "script/code_glyphs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Kind = GlyphRecipe::Kind;

TEST(GlyphRecipeForTest, EachTextFromTheFontsOwnGlyphs)
{
    // Nothing is added to the plan here, so both tables agree and the recipes rest on the game's
    // own entries.
    TextTable planned = TextTable::Game();
    // With the game's table: a 53, e 57, n 66, q 69, u 73, d 56, ? 24, ! 1, é 85 (over e).
    struct Case {
        const char* name;
        const char* text;
        Kind kind;
        std::vector<int32_t> codes;
    } cases[] = {
        {"a group of letters", "qu", Kind::Group, {69, 73}},
        {"an accent another letter carries", "\xC3\xA1", Kind::Marked, {53, 85, 57}},
        {"an accent no letter carries: the base letter", "\xC3\xB1", Kind::Copy, {66}},
        {"the opening question mark", "\xC2\xBF", Kind::Turned, {24}},
        {"the opening exclamation mark", "\xC2\xA1", Kind::Turned, {1}},
        // u 73, i 61, ï 88: the dots ï has beyond i.
        {"a diaeresis from the dots of another letter", "\xC3\xBC", Kind::Marked, {73, 88, 61}},
        {"a capital takes the same mark", "\xC3\x84", Kind::Marked, {25, 88, 61}},
        {"nothing to make it from", "\xD0\x96", Kind::Blank, {}},
        {"a letter of no base: K", "K", Kind::Blank, {}},
        {"a letter of no base: sharp s", "\xC3\x9F", Kind::Blank, {}},
        {"a quotation mark", "\xE2\x80\x9E", Kind::Blank, {}},
        {"a group with a letter of no entry", "Kx", Kind::Blank, {}},
    };
    // Marked codes run base, accented letter, that letter without its accent: {53, 85, 57} puts on
    // a what é has beyond e. Blank comes with no codes, even for Kx, where one letter lacks an
    // entry.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const GlyphRecipe recipe = GlyphRecipeFor(test.text, TextTable::Game(), planned);
        EXPECT_EQ(recipe.kind, test.kind);
        EXPECT_EQ(recipe.codes, test.codes);
    }
}

TEST(GlyphRecipeForTest, AGroupTakesAPlannedLettersCode)
{
    TextTable drawn;
    TextTable planned;
    // Both tables stop at code 79, which leaves 80 free for the planned letter.
    for (uint16_t code = 0; code < 80; ++code) {
        drawn.Add(code, *TextTable::Game().TextOf(code));
        planned.Add(code, *TextTable::Game().TextOf(code));
    }
    planned.Add(80, "\xC3\xB1");
    // Only the planned table has ñ, so the 80 between a (53) and o (67) must come from there.
    const GlyphRecipe recipe = GlyphRecipeFor("a\xC3\xB1o", drawn, planned);
    EXPECT_EQ(recipe.kind, Kind::Group);
    EXPECT_EQ(recipe.codes, (std::vector<int32_t>{53, 80, 67}));
}

} // namespace
