/*
 * Checks XLIFF in both directions: entries written and read back, the exact markup written, units
 * in the shapes other tools give them, and the message and line of each problem. Most tests pass a
 * string straight to the reader and compare the resulting file's entries, its problems and its
 * record of working texts by offset. The last test sends the same samples through the real
 * xliff2po and po2xliff programs, so it also leans on the PO reader and writer.
 */
#include "translation/xliff_file.h"

#include "tests/unit/support/test_support.h"
#include "tests/unit/translation/entry_checks.h"
#include "tests/unit/translation/run_tool.h"

#include <gtest/gtest.h>

namespace {

// Lines as an export gives them: translated, untranslated, fuzzy, texts
// XML gives meaning to, a control unit token, a CR, a line that can grow.
std::vector<TranslationEntry> SampleEntries()
{
    // The positional values are offset, page, line, greatest length, reference text, translation,
    // fuzzy flag and file line. In the last entry -1 stands for a page, line and length that are
    // not known, which has to survive a round trip as well.
    std::vector<TranslationEntry> entries = {
        {0x94460, 0, 0, 30, "Chapter 1: The Lantern of Dawn", "Chapitre 1: Lanterne de l'aube", false, 0},
        {0x9449C, 0, 1, 33, "The road north ends at the river.", "", false, 0},
        {0x944E0, 0, 2, 20, "He said \"halt\" & <left>.", "Il a dit \"halte\" & ]]> <parti>.", false, 0},
        {0x94510, 0, 3, 12, "a<FF00>b<FF01>", "\xC3\xA9t\xC3\xA9<FF00>\r\n\t", false, 0},
        {0x945A0, 1, 1, 9, "Cat:", "Chat:", true, 0},
        {0x7FFFFE, -1, -1, -1, "!", "", false, 0},
    };
    // Set by name after the table, since the rows stop at the file line. With canGrow the length
    // of 33 is no hard limit, so the writer leaves out maxwidth and gives the 33 in a note alone.
    entries[1].canGrow = true;
    entries[1].moveNote = "message 009449C, can move (1 table pointer)";
    return entries;
}

TEST(XliffFileTest, WrittenEntriesReadBackTheSame)
{
    const std::vector<TranslationEntry> entries = SampleEntries();
    const TranslationFile file = ReadXliff(WriteXliff(entries, "fr"));
    EXPECT_TRUE(file.problems.empty()) << DescribeProblems(file);
    ExpectSameEntries(file.entries, entries);
    // The record of each working text, kept in a note of its own.
    ASSERT_EQ(file.madeFrom.size(), entries.size());
    // Untranslated entries need a record too: theirs is the empty string, which is why the sizes
    // above must match. at() throws for an offset without a record, so a missing one fails the
    // test instead of passing as an empty text.
    for (const TranslationEntry& entry : entries)
        EXPECT_EQ(file.madeFrom.at(entry.offset), entry.translation);
}

TEST(XliffFileTest, AUtf16FileIsRefusedAsUtf16)
{
    ExpectRefusedAsUtf16(ReadXliff, WriteXliff(SampleEntries()));
}

TEST(XliffFileTest, UnitsLookAsPlatformsExpect)
{
    const std::string xliff = WriteXliff(SampleEntries(), "fr", LengthUnit::Codes);
    // rfind with position 0 can match only at the very start, so this demands that the document
    // begins with these two lines, with nothing before the declaration.
    EXPECT_EQ(xliff.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n", 0), 0u);
    EXPECT_NE(xliff.find("target-language=\"fr\""), std::string::npos);
    // A line that cannot grow has its maxwidth; the id and resname are the offset.
    EXPECT_NE(xliff.find("      <trans-unit id=\"0094460\" resname=\"0094460\" xml:space=\"preserve\" maxwidth=\"30\" "
                         "size-unit=\"char\" approved=\"yes\">\n"
                         "        <source>Chapter 1: The Lantern of Dawn</source>\n"
                         "        <target state=\"translated\">Chapitre 1: Lanterne de l'aube</target>\n"
                         "        <note from=\"developer\">page 0, line 0, at most 30 codes</note>\n"
                         "        <note from=\"translator\">working text at export: \"Chapitre 1: Lanterne de "
                         "l'aube\"</note>\n"
                         "      </trans-unit>\n"),
              std::string::npos)
        << xliff;
    // One that can grow has none, and no target while untranslated.
    EXPECT_NE(xliff.find("<trans-unit id=\"009449C\" resname=\"009449C\" xml:space=\"preserve\">\n"
                         "        <source>The road north ends at the river.</source>\n"
                         "        <note from=\"developer\">page 0, line 1, at most 33 codes</note>\n"
                         "        <note from=\"developer\">message 009449C, can move (1 table pointer)</note>\n"),
              std::string::npos)
        << xliff;
    // In element text the quotes stay as they are; only the ampersand and the angle brackets are
    // escaped.
    EXPECT_NE(xliff.find("<source>He said \"halt\" &amp; &lt;left&gt;.</source>"), std::string::npos);
    // Each control token becomes a ph element holding the escaped token, so a translation tool can
    // treat it as one unit. The ids count up from 1 inside one source or target: <FF00> and <FF01>
    // are 1 and 2 here, and the target checked next begins again at 1.
    EXPECT_NE(xliff.find("<source>a<ph id=\"1\">&lt;FF00&gt;</ph>b<ph id=\"2\">&lt;FF01&gt;</ph></source>"),
              std::string::npos);
    // The CR has to be a character reference, because an XML reader turns a plain CR LF into a
    // single LF and the CR would be lost on the way back. The LF and the tab can stand as they
    // are.
    EXPECT_NE(xliff.find("<ph id=\"1\">&lt;FF00&gt;</ph>&#xD;\n\t</target>"), std::string::npos);
    // A fuzzy entry keeps its translation but gets the review state, and the tag ends right after
    // size-unit, so it has no approved attribute.
    EXPECT_NE(xliff.find("maxwidth=\"9\" size-unit=\"char\">\n        <source>Cat:</source>\n"
                         "        <target state=\"needs-review-translation\">Chat:</target>"),
              std::string::npos);
}

// The XLIFF others write: po2xliff's 1.1 with numbered ids, platforms'
// states, inline elements and alternative translations.
TEST(XliffFileTest, ReadsWhatOtherToolsWrite)
{
    const std::string head = "<xliff version=\"1.1\"><file><body>\n";
    const std::string tail = "</body></file></xliff>\n";
    // The two contexts together name the line: "script" as the source file and 0x0000010 as the
    // line number give offset 0x10, although the units that use it have the id 3.
    const std::string location = "<context-group name=\"po-reference\" purpose=\"location\"><context "
                                 "context-type=\"sourcefile\">script</context><context context-type=\"linenumber\">"
                                 "0x0000010</context></context-group>";
    struct {
        std::string units;
        TranslationEntry expected;
        const char* why;
    } cases[] = {
        {"<trans-unit id=\"3\" approved=\"yes\"><source>a</source><target state=\"translated\">b</target>" + location +
             "<note from=\"developer\">page 1, line 2, at most 3 characters\nno pointer names its message</note>"
             "</trans-unit>",
         {0x10, 1, 2, 3, "a", "b", false, 2}, "po2xliff: the id numbered, the line by its location"},
        {"<trans-unit id=\"3\" approved=\"no\"><source>a</source><target state=\"needs-translation\">b</target>" +
             location + "</trans-unit>",
         {0x10, -1, -1, -1, "a", "b", true, 2}, "po2xliff of a fuzzy entry"},
        {"<trans-unit id=\"3\"><source>a</source><target></target>" + location + "</trans-unit>",
         {0x10, -1, -1, -1, "a", "", false, 2}, "po2xliff of an untranslated entry"},
        {"<trans-unit id=\"x\" resname=\"0x10\"><source>a</source>\n<target><g id=\"1\">b<ph "
         "id=\"2\">&lt;FF01&gt;</ph></g><x id=\"3\"/></target><alt-trans><source>z</source><target>z</target>"
         "</alt-trans></trans-unit>",
         {0x10, -1, -1, -1, "a", "b<FF01>", false, 3}, "inline elements give their text; alt-trans is left alone"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const TranslationFile file = ReadXliff(head + c.units + tail);
        EXPECT_TRUE(file.problems.empty()) << DescribeProblems(file);
        ExpectSameEntries(file.entries, {c.expected});
        // Stops here when the count is wrong, since entries[0] below would otherwise read past an
        // empty vector.
        ASSERT_EQ(file.entries.size(), 1u);
        EXPECT_EQ(file.entries[0].fileLine, c.expected.fileLine);
    }
    // po2xliff of a PO entry with several references: one unit, each line.
    const std::string second = "<context-group purpose=\"location\"><context context-type=\"sourcefile\">script"
                               "</context><context context-type=\"linenumber\">0x30</context></context-group>";
    // Two location groups in one unit name 0x10 and 0x30, so both lines get the same source and
    // translation. The note with the working text belongs to the unit as a whole and therefore
    // must be recorded for both offsets.
    const TranslationFile shared = ReadXliff(head + "<trans-unit id=\"4\"><source>a</source><target>b</target>" +
                                             location + second + "<note>working text at export: \"b\"</note>"
                                             "</trans-unit>" + tail);
    EXPECT_TRUE(shared.problems.empty()) << DescribeProblems(shared);
    ExpectSameEntries(shared.entries, {{0x10, -1, -1, -1, "a", "b", false, 0}, {0x30, -1, -1, -1, "a", "b", false, 0}});
    EXPECT_EQ(shared.madeFrom.size(), 2u);
    // The gettext header unit is no line.
    const TranslationFile header = ReadXliff(head + "<trans-unit id=\"1\" restype=\"x-gettext-domain-header\">"
                                                    "<source>Project-Id-Version: x</source></trans-unit>" + tail);
    EXPECT_TRUE(header.problems.empty() && header.entries.empty()) << DescribeProblems(header);
}

TEST(XliffFileTest, EveryProblemNamesItsUnitAndLine)
{
    const std::string head = "<xliff version=\"1.2\"><file><body>\n";
    const std::string good = "<trans-unit id=\"90\" resname=\"90\"><source>ok</source></trans-unit>\n";
    const std::string tail = "</body></file></xliff>\n";
    struct {
        std::string units;
        int32_t line;
        const char* message;
        const char* why;
    } cases[] = {
        {"<trans-unit id=\"0000012\" resname=\"0000010\"><source>a</source></trans-unit>\n", 3,
         "trans-unit '0000012': its resname 0000010 and its id 0000012 name different lines", "a changed id"},
        {"<trans-unit id=\"10\"><source>a</source><context-group purpose=\"location\"><context "
         "context-type=\"sourcefile\">script</context><context context-type=\"linenumber\">0x20</context>"
         "</context-group></trans-unit>\n",
         3, "its location 0000020 and its id 0000010 name different lines", "a location against the id"},
        {"<trans-unit id=\"start\"><source>a</source></trans-unit>\n", 3, "trans-unit 'start': its id 'start' is no "
                                                                           "line's offset", "an id of another tool"},
        {"<trans-unit><source>a</source></trans-unit>\n", 3, "trans-unit '' names no line", "no name at all"},
        {"<trans-unit id=\"10\"><source>a</source></trans-unit>\n<trans-unit id=\"0x10\"><source>b</source>"
         "</trans-unit>\n",
         4, "trans-unit '0x10': offset 0000010 was already given on line 3", "one offset twice"},
        {"<trans-unit id=\"10\"><source>a</source><target>&bad;</target></trans-unit>\n", 3,
         "'&' starts no reference", "a fault of the XML, which ends the reading"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const TranslationFile file = ReadXliff(head + good + c.units + tail);
        ASSERT_EQ(file.problems.size(), 1u) << DescribeProblems(file);
        EXPECT_EQ(file.problems[0].line, c.line);
        // A search and not an equality, since some rows leave out the leading "trans-unit '10': "
        // and give only the part that matters to them.
        EXPECT_NE(file.problems[0].message.find(c.message), std::string::npos) << file.problems[0].message;
        EXPECT_EQ(file.entries.front().offset, 0x90); // the good unit is read all the same
    }
    const TranslationFile html = ReadXliff("<html><body/></html>");
    ASSERT_EQ(html.problems.size(), 1u);
    EXPECT_EQ(html.problems[0].message, "the document is no XLIFF: its root is <html>");
}

// Our XLIFF through translate-toolkit: xliff2po makes a PO file that reads
// as the same entries, records and all, and po2xliff of our PO file reads
// back as its entries.
class XliffToolsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test runs one program for each direction, so both are asked for before its body
        // starts.
        for (const char* program : {"xliff2po", "po2xliff"})
            RequireProgram(program);
    }
    // As a member it lives until the test body has finished; a local in SetUp would be destroyed
    // before the body wrote its first file.
    testing_support::ScopedTempDir folder_;
};

TEST_F(XliffToolsTest, TranslateToolkitCarriesEveryLineBothWays)
{
    std::vector<TranslationEntry> entries = SampleEntries();
    // Index 3 is the 0x94510 entry, the one sample with a CR. A new sample placed before it would
    // shift the index and drop the wrong entry.
    entries.erase(entries.begin() + 3); // xliff2po writes a CR as a line end
    // Two lines of one text, which xliff2po and po2xliff tell apart only by place.
    entries.push_back({0x7FFFF0, 2, 0, 4, "Cat:", "Chat:", false, 0});
    WriteTextFile("ours.xlf", WriteXliff(entries, "fr"));
    ToolRun run = RunTool("xliff2po --progress=none ours.xlf back.po");
    // Ends the test when the tool fails, with its output shown, since there would be no sound file
    // to read back.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const TranslationFile po = ReadPo(ReadTextFile("back.po"));
    EXPECT_TRUE(po.problems.empty()) << DescribeProblems(po);
    ExpectSameEntries(po.entries, entries);
    for (const TranslationEntry& entry : entries)
        EXPECT_EQ(po.madeFrom.at(entry.offset), entry.translation);

    // Starts again from the entries and not from back.po, so that a loss in the first direction
    // cannot carry over into the second.
    WriteTextFile("ours.po", WritePo(entries, "fr"));
    run = RunTool("po2xliff --progress=none ours.po made.xlf");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const TranslationFile xliff = ReadXliff(ReadTextFile("made.xlf"));
    EXPECT_TRUE(xliff.problems.empty()) << DescribeProblems(xliff);
    ExpectSameEntries(xliff.entries, entries);
    for (const TranslationEntry& entry : entries)
        EXPECT_EQ(xliff.madeFrom.at(entry.offset), entry.translation);
}

} // namespace
