#include "view/glyph_compose.h"

#include "view/font_sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A sheet whose glyphs are drawn from rows of text: '#' body (index 1),
// 's' shadow (index 3), anything else not drawn.
class GlyphComposeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sheet_.width = SheetPictureWidth;
        sheet_.height = SheetPictureHeight;
        sheet_.indices.assign(SheetPixelCount, 0);
    }

    void Draw(int32_t code, const std::vector<std::string>& rows)
    {
        GlyphPixels glyph{};
        for (size_t y = 0; y < rows.size(); ++y)
            for (size_t x = 0; x < rows[y].size() && x < 8; ++x)
                glyph[y * 8 + x] = rows[y][x] == '#' ? 1 : rows[y][x] == 's' ? 3 : 0;
        PutSheetGlyph(sheet_, code, glyph);
    }

    // The glyph's rows as text, as Draw reads them.
    static std::vector<std::string> Rows(const GlyphPixels& glyph, size_t count)
    {
        std::vector<std::string> rows;
        for (size_t y = 0; y < count; ++y) {
            std::string row;
            for (size_t x = 0; x < 8; ++x)
                row += glyph[y * 8 + x] == 1 ? '#' : glyph[y * 8 + x] == 3 ? 's' : '.';
            rows.push_back(row);
        }
        return rows;
    }

    IndexedPicture sheet_;
};

TEST_F(GlyphComposeTest, SheetGlyphsGoBackWhereTheyCameFrom)
{
    Draw(0x41, {"#......#", ".s....s."});
    const GlyphPixels glyph = SheetGlyph(sheet_, 0x41);
    EXPECT_EQ(Rows(glyph, 2), (std::vector<std::string>{"#......#", ".s....s."}));
    // Code 0x41 is glyph 1 of the third row: x 8, y 32.
    EXPECT_EQ(sheet_.indices[32 * SheetPictureWidth + 8], 1);
    EXPECT_EQ(SheetGlyph(sheet_, 0x40), GlyphPixels{});
    EXPECT_EQ(SheetGlyph(sheet_, 256), GlyphPixels{}); // no glyph past the sheet
}

TEST_F(GlyphComposeTest, GroupsNarrowTheirLettersIntoTheGlyph)
{
    Draw(1, {".##.....", ".##....."});         // 2 columns of ink
    Draw(2, {"...###..", "...#.#.."});         // 3 columns
    Draw(3, {"#######.", "#.#.#.#."});         // 7 columns
    struct Case {
        const char* name;
        std::vector<int32_t> codes;
        std::vector<std::string> rows;
    } cases[] = {
        // Each of two letters in its half: columns 0-2 and 4-6, centred there.
        {"two letters that fit keep their width, each in its half", {1, 2}, {"##..###.", "##..#.#."}},
        // 7 columns into 3: spans 0, 1-2 and 3-6 of "#.#.#.#.", each its middle, else its first ink.
        {"a wide letter is narrowed into its half", {3, 2}, {"###.###.", "###.#.#."}},
        // 7 + 3 + 2 columns into 6 (two gaps): 4, 1 and 1, in proportion.
        {"three wide letters are narrowed in proportion", {3, 2, 1}, {"####.#.#", "####.#.#"}},
        {"four letters share the glyph without gaps", {1, 1, 1, 1}, {"########", "########"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const GlyphPixels glyph = MakeGlyph(sheet_, {GlyphRecipe::Kind::Group, test.codes});
        EXPECT_EQ(Rows(glyph, 2), test.rows);
    }
}

TEST_F(GlyphComposeTest, AccentsAndTurnedMarks)
{
    Draw(10, {"........", "........", ".####...", ".#..#..."});  // base
    Draw(11, {"...#....", "..#.....", ".###....", ".#.#...."});  // donor: accent over its base
    Draw(12, {"........", "........", ".###....", ".#.#...."});  // donor's base
    const GlyphPixels marked = MakeGlyph(sheet_, {GlyphRecipe::Kind::Marked, {10, 11, 12}});
    EXPECT_EQ(Rows(marked, 4), (std::vector<std::string>{"...#....", "..#.....", ".####...", ".#..#..."}));

    // ü from u and the dots of ï: the dots sit two rows above the stem of ï
    // and land two rows above u, centred over u's ink; over a taller U they go higher.
    // The dot of i overlaps the right dot of ï: the mark is still both dots, whole.
    Draw(20, {"........", "........", "........", "........", "....#.#.", "....#.#.", "....###."}); // u
    Draw(21, {"........", "........", ".##.##..", "........", "...#....", "...#....", "...#...."}); // ï
    Draw(22, {"........", "........", "...##...", "........", "...#....", "...#....", "...#...."}); // i
    Draw(23, {"........", "........", "#...#...", "#...#...", "#...#...", "#...#...", "#####..."}); // U
    const GlyphPixels umlaut = MakeGlyph(sheet_, {GlyphRecipe::Kind::Marked, {20, 21, 22}});
    EXPECT_EQ(Rows(umlaut, 7), (std::vector<std::string>{"........", "........", "...##.##", "........",
                                                         "....#.#.", "....#.#.", "....###."}));
    const GlyphPixels capital = MakeGlyph(sheet_, {GlyphRecipe::Kind::Marked, {23, 21, 22}});
    EXPECT_EQ(Rows(capital, 7), (std::vector<std::string>{"##.##...", "........", "#...#...", "#...#...",
                                                          "#...#...", "#...#...", "#####..."}));

    const GlyphPixels turned = MakeGlyph(sheet_, {GlyphRecipe::Kind::Turned, {11}});
    const GlyphPixels source = SheetGlyph(sheet_, 11);
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 8; ++x)
            EXPECT_EQ(turned[static_cast<size_t>(y * 8 + x)], source[static_cast<size_t>((15 - y) * 8 + 7 - x)]);
    EXPECT_EQ(MakeGlyph(sheet_, {GlyphRecipe::Kind::Copy, {10}}), SheetGlyph(sheet_, 10));
    EXPECT_EQ(MakeGlyph(sheet_, {GlyphRecipe::Kind::Blank, {}}), GlyphPixels{});
}

} // namespace
