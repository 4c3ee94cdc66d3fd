/*
 * Builds a reference and a working image that differ in known lines, turns them into one HTML
 * string and checks it by searching for fragments. The fixture holds the images and the list of
 * script lines, and its report helper gathers the content and writes the page from their current
 * state. A test that alters an image or the lines must therefore do so before asking for the
 * report. The expected counts and offsets follow from the five lines set up for each test, except
 * where a test puts in its own script.
 */
#include "report/report_html.h"

#include "report/report_content.h"
#include "rom/char_table.h"
#include "rom/rom_layout.h"
#include "tests/unit/support/view_test_support.h"
#include "translation/hex_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using view_testing::PutScript;
using view_testing::ViewTest;

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa". `what` must not be empty, as an empty string matches at every position.
size_t Count(const std::string& text, const std::string& what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

class ReportHtmlTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        PutScript(reference_, {"", "Tobin:", "Halt!", "What now", std::string(300, 'a')});
        PutScript(working_, {"", "Tobin:", "Stop!", "What now", std::string(300, 'b')});
        lines_ = ScriptLines(reference_, {FirstPageOffset, FirstPageOffset + 1000});
        ASSERT_EQ(lines_.size(), 5u); // a first line of control units alone, then the four
    }

    // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
    // returns a value; after a failed gathering the page is still written.
    std::string Report(bool allLines)
    {
        ReportContent content;
        content.reference = {"Kestovar.gba", 3, 0x352441C2}; // "abc"
        // The quote and angle bracket would end an attribute and its tag if the name were written
        // unescaped.
        content.working = {"w\"><img src=x onerror=alert(1)>.gba", 0, 0};
        content.allLines = allLines;
        std::string error;
        EXPECT_TRUE(GatherReport(reference_, working_, lines_, lines_, TextTable::Game(), &content, &error))
            << error;
        return WriteReportHtml(content);
    }

    // Stops before the closing bracket, so it matches a row with or without a class attribute
    // after the id.
    static std::string RowId(const ScriptLine& line) { return "<tr id=\"L" + FormatOffset(line.offset) + "\""; }

    std::vector<ScriptLine> lines_;
};

TEST_F(ReportHtmlTest, ARowForEachChangedLineInScriptOrder)
{
    const std::string html = Report(false);
    EXPECT_EQ(Count(html, "<tr id=\"L"), 2u);
    const size_t second = html.find(RowId(lines_[2]));
    const size_t fourth = html.find(RowId(lines_[4]));
    ASSERT_NE(second, std::string::npos);
    ASSERT_NE(fourth, std::string::npos);
    EXPECT_LT(second, fourth);
    EXPECT_EQ(html.find(RowId(lines_[1])), std::string::npos) << "an unchanged line has no row";
    EXPECT_NE(html.find("drawn to 256 of 300 codes"), std::string::npos);
    // One font's strip, no picture for the glyphs: the sheets are the same.
    EXPECT_EQ(Count(html, "data:image/png;base64,"), 1u);
    EXPECT_EQ(Count(html, "<img "), 0u);
    EXPECT_EQ(Count(html, "<div class=\"p n"), 4u) << "two pictures a row";
    EXPECT_NE(html.find("Redrawn glyphs (0)"), std::string::npos);
    // The line without characters isn't counted: four of the five remain, and 2 / 4 gives 50.0%.
    EXPECT_NE(html.find("4 lines to translate, 2 changed, 2 unchanged, 50.0% changed"), std::string::npos);
}

TEST_F(ReportHtmlTest, EveryLineWithAll)
{
    const std::string html = Report(true);
    for (const ScriptLine& line : lines_)
        EXPECT_NE(html.find(RowId(line)), std::string::npos) << FormatOffset(line.offset);
    EXPECT_NE(html.find("no characters"), std::string::npos) << "the first line, of control units alone";
}

TEST_F(ReportHtmlTest, AFileNameFromOutsideIsTextNeverMarkup)
{
    const std::string html = Report(false);
    EXPECT_EQ(html.find("<img src=x"), std::string::npos);
    EXPECT_EQ(Count(html, "w&quot;&gt;&lt;img src=x onerror=alert(1)&gt;.gba"), 3u) << "title, heading, summary";
    EXPECT_NE(html.find("<td class=\"num\">3</td><td class=\"num mono\">352441c2</td>"), std::string::npos)
        << "size and CRC32 of \"abc\"";
}

TEST_F(ReportHtmlTest, ARedrawnGlyphAndAUnitThatIsNoCharacter)
{
    EXPECT_EQ(Report(false).find("<p class=\"legend\">"), std::string::npos) << "no legend without a marked row";
    // XOR with a nonzero mask changes the byte whatever it held, so glyph 200 (0xC8, hence the id
    // GC8) is sure to differ.
    working_.bytes[GlyphTileOffset(200) + 17] ^= 0x30;
    working_.bytes[lines_[2].offset + 1] = 0x02; // "S" (code 0x2A) of "Stop!" becomes unit 0x022A
    const std::string html = Report(false);
    EXPECT_NE(html.find("<tr id=\"GC8\"><td class=\"num mono\">0xC8 (200)</td>"), std::string::npos);
    EXPECT_EQ(Count(html, "<tr id=\"G"), 1u);
    EXPECT_NE(html.find(RowId(lines_[2]) + " class=\"control\">"), std::string::npos);
    EXPECT_NE(html.find("&lt;022A&gt;top!"), std::string::npos);
    EXPECT_EQ(Count(html, " class=\"control\">"), 1u);
    EXPECT_NE(html.find("<p class=\"legend\">"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(ReportHtmlTest, ALinePictureNamesTheCellOfEachCodeInItsFontsStrip)
{
    working_.bytes[GlyphTileOffset(200) + 17] ^= 0x30;
    const std::string html = Report(false);
    // "Stop!": each place shows the cell of its code, c em up the strip.
    std::string expected = "<div class=\"working\"><div class=\"p n5\" style=\"background-position-y:";
    // The first position follows the colon directly and later ones take a comma: 'S', code 0x2A,
    // gives "-42em", then ",-" and the next code.
    for (char c : std::string("Stop!"))
        expected += (expected.back() == ':' ? "-" : ",-") + std::to_string(TextToRomCode(c)) + "em";
    EXPECT_NE(html.find(expected + "\"></div>"), std::string::npos) << expected;
    // One background layer for each code, 20px apart: 5 * 20 = 100px here, and 256 * 20 = 5120px
    // for the long line.
    EXPECT_NE(html.find(".n5 { width: 100px; background-image: var(--f), var(--f), var(--f), var(--f), var(--f); "
                        "background-position-x: 0, 20px, 40px, 60px, 80px; }"),
              std::string::npos);
    EXPECT_NE(html.find(".n256 { width: 5120px;"), std::string::npos) << "the long line, drawn to 256 codes";
    EXPECT_EQ(Count(html, "px; background-image: var(--f)"), 2u) << "a class for each length shown";
    // Each font's strip, and the redrawn glyph in both.
    EXPECT_EQ(Count(html, "data:image/png;base64,"), 4u);
    EXPECT_NE(html.find(".lines .working .p { --f: url(\"data:image/png;base64,"), std::string::npos);
}

TEST_F(ReportHtmlTest, TheLinesGoInTablesOfAHundredRows)
{
    std::vector<std::string> reference, working;
    for (int i = 0; i < 250; ++i) {
        reference.push_back("line " + std::to_string(i));
        working.push_back("Zeile " + std::to_string(i));
    }
    PutScript(reference_, reference);
    PutScript(working_, working);
    lines_ = ScriptLines(reference_, {FirstPageOffset, FirstPageOffset + 10000});
    ASSERT_EQ(lines_.size(), 250u);
    const std::string html = Report(false);
    // 250 changed lines split into 100, 100 and 50 rows; at 135px a row the reserved heights are
    // 13500px twice and 6750px once.
    EXPECT_EQ(Count(html, "<div class=\"chunk\" style=\"contain-intrinsic-block-size:auto 13500px\">\n"
                          "<table class=\"lines\">\n<thead>"),
              2u);
    EXPECT_EQ(Count(html, "<div class=\"chunk\" style=\"contain-intrinsic-block-size:auto 6750px\">"), 1u);
    size_t at = 0;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const size_t row = html.find(RowId(lines_[i]), at);
        ASSERT_NE(row, std::string::npos) << i;
        // Searching from the previous row, a table end comes before this row only at 0, 100 and
        // 200. For row 0 the search starts at the top of the page, so an earlier table must have
        // closed there.
        const size_t tableEnd = html.find("</table>", at);
        EXPECT_EQ(i % 100 == 0, tableEnd < row) << "row " << i << " opens a table";
        at = row;
    }
}

}  // namespace
