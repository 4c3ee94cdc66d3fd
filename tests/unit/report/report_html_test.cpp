#include "report/report_html.h"

#include "report/report_content.h"
#include "rom/rom_layout.h"
#include "tests/unit/support/view_test_support.h"
#include "translation/translation_entry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using view_testing::PutScript;
using view_testing::ViewTest;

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

    std::string Report(bool allLines)
    {
        ReportContent content;
        content.reference = {"Kestovar.gba", 3, 0x352441C2}; // "abc"
        content.working = {"w\"><img src=x onerror=alert(1)>.gba", 0, 0};
        content.allLines = allLines;
        std::string error;
        EXPECT_TRUE(GatherReport(reference_, working_, lines_, lines_, TextTable::Game(), &content, &error))
            << error;
        return WriteReportHtml(content);
    }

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
    // Two pictures per row, none for the glyphs: the sheets are the same.
    EXPECT_EQ(Count(html, "<img src=\"data:image/png;base64,"), 4u);
    EXPECT_NE(html.find("Redrawn glyphs (0)"), std::string::npos);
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
