/*
 * Takes translation entries through WritePo and ReadPo, directly and by way of the gettext tools,
 * and reads PO text written by hand in the forms editors and other programs leave. A round trip
 * must give back the same entries with no problems listed. The tool tests start from an export.po
 * written before each test, require exit code 0, and where a tool changes texts they make the same
 * change to the expected entries. Other tests fix how a place is found from msgctxt or references,
 * which line each problem is reported on, and how the working text at export is recorded.
 */
#include "translation/po_file.h"

#include "tests/unit/support/test_support.h"
#include "tests/unit/translation/entry_checks.h"
#include "tests/unit/translation/run_tool.h"

#include <gtest/gtest.h>

namespace {

// Lines as an export gives them: translated, untranslated, texts that need
// escapes and non-ASCII characters, a control unit token, a long line that
// the tools wrap.
std::vector<TranslationEntry> SampleEntries()
{
    // Several tests depend on the order and number of these seven: four are translated, one is
    // fuzzy and two are untranslated, which msgfmt counts; indexes 0, 1, 2 and 5 are picked by
    // position; and line numbers are computed from their layout. A change here has to be followed
    // through all of those.
    return {
        {0x94460, 0, 0, 30, "Chapter 1: The Lantern of Dawn", "Chapitre 1: Lanterne de l'aube", false, 0},
        {0x9449C, 0, 1, 33, "The road north ends at the river.", "", false, 0},
        {0x944E0, 0, 2, 20, "He said \"halt\".", "Il a dit \"halte\".", false, 0},
        {0x94510, 0, 3, 12, "a\\b<FF00>c", "\xC3\xA9t\xC3\xA9 \xC2\xB0", false, 0},
        {0x94530, 1, 0, 60,
         "Beyond it lies the village of Valmorne, and beyond that the hills where nobody goes.",
         "Au-del\xC3\xA0 se trouve le bourg de Valmorne, et plus loin les collines.", false, 0},
        {0x945A0, 1, 1, 9, "Cat:", "Chat:", true, 0},
        {0x7FFFFE, 29, 29, 1, "!", "", false, 0},
    };
}

TEST(PoFileTest, AUtf16FileIsRefusedAsUtf16)
{
    // What an export gives, saved again as "Unicode" by a Windows editor.
    ExpectRefusedAsUtf16(ReadPo, WritePo(SampleEntries()));
}

TEST(PoFileTest, WrittenEntriesReadBackTheSame)
{
    const std::vector<TranslationEntry> entries = SampleEntries();
    // The language goes into the header, which is not an entry, so it must not show in what is
    // read back.
    const TranslationFile file = ReadPo(WritePo(entries, "fr"));
    EXPECT_TRUE(file.problems.empty()) << DescribeProblems(file);
    ExpectSameEntries(file.entries, entries);
}

TEST(PoFileTest, WriterEscapesEveryControlCharacter)
{
    // Zero is left out; every other ASCII character is there, including the quote, the backslash
    // and 0x7F.
    std::string all;
    for (int c = 1; c < 0x80; ++c)
        all += static_cast<char>(c);
    // The line end added to the translation makes it end in an escaped character, which the
    // reference does not.
    const std::vector<TranslationEntry> entries = {{0x100, 0, 0, 200, all, all + "\n", false, 0}};
    const std::string po = WritePo(entries);
    // Starts the scan at the entry's keywords, past the header and the comments.
    const size_t body = po.find("msgctxt");
    // A newline is allowed because it ends the lines of the file; one inside a text has to appear
    // as backslash and n. 0x7F is not below 0x20 and may stand raw.
    for (size_t at = body; at < po.size(); ++at)
        ASSERT_TRUE(po[at] == '\n' || static_cast<unsigned char>(po[at]) >= 0x20) << "raw control byte at " << at;
    ExpectSameEntries(ReadPo(po).entries, entries);
}

TEST(PoFileTest, LanguageFromTheCommandLineCannotBreakTheHeader)
{
    const std::vector<TranslationEntry> entries = SampleEntries();
    // Unescaped, the quote would end the header string and the line end would start a msgid of its
    // own. Escaped, all of it stays inside the Language line, and the entries after it read as
    // before.
    const std::string po = WritePo(entries, "fr\"\\\nmsgid \"x");
    EXPECT_NE(po.find("\"Language: fr\\\"\\\\\\nmsgid \\\"x\\n\"\n"), std::string::npos) << po;
    const TranslationFile file = ReadPo(po);
    EXPECT_TRUE(file.problems.empty()) << DescribeProblems(file);
    ExpectSameEntries(file.entries, entries);
}

TEST(PoFileTest, EntriesLookAsTranslatorsExpect)
{
    // A translated entry, a fuzzy one and an untranslated one, to show each form of the comments.
    std::vector<TranslationEntry> entries = {SampleEntries()[0], SampleEntries()[5], SampleEntries()[1]};
    // A line that can grow has no hard limit, so its max-length flag goes, and with no other flag
    // set the whole #, line goes too. The "at most 33 characters" in the comment stays, and the
    // move note gets a #. line of its own.
    entries[2].canGrow = true;
    entries[2].moveNote = "message 009449C, can move (1 table pointer)";
    const std::string po = WritePo(entries);
    EXPECT_NE(po.find("\"Content-Type: text/plain; charset=UTF-8\\n\"\n"), std::string::npos);
    // The place twice (msgctxt, and a reference translate-toolkit keeps), and
    // the length as a hard limit where the line cannot grow.
    EXPECT_NE(po.find("\n# working text at export: \"Chapitre 1: Lanterne de l'aube\"\n"
                      "#. page 0, line 0, at most 30 characters\n"
                      "#: script:0x0094460\n"
                      "#, max-length:30\n"
                      "msgctxt \"0094460\"\n"
                      "msgid \"Chapter 1: The Lantern of Dawn\"\n"
                      "msgstr \"Chapitre 1: Lanterne de l'aube\"\n"),
              std::string::npos)
        << po;
    // Both flags share one line, with fuzzy before the length.
    EXPECT_NE(po.find("\n#. page 1, line 1, at most 9 characters\n#: script:0x00945A0\n#, fuzzy, max-length:9\n"
                      "msgctxt \"00945A0\"\n"),
              std::string::npos);
    EXPECT_NE(po.find("\n#. page 0, line 1, at most 33 characters\n#. message 009449C, can move (1 table pointer)\n"
                      "#: script:0x009449C\nmsgctxt \"009449C\"\n"),
              std::string::npos)
        << po;

    // Through a table file a code may be several letters: the limit says codes.
    const std::string codes = WritePo({SampleEntries()[0]}, "", LengthUnit::Codes);
    EXPECT_NE(codes.find("\n#. page 0, line 0, at most 30 codes\n#: script:0x0094460\n"), std::string::npos);
    ASSERT_EQ(ReadPo(codes).entries.size(), 1u);
    // The limit comes back as 30 whichever unit the comment names.
    EXPECT_EQ(ReadPo(codes).entries[0].maxLength, 30);
}

// The PO files the gettext tools themselves make from ours.
class PoToolsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Only what the fixture's tests share; the test that needs msgen, msgfilter and sed looks
        // for those itself.
        for (const char* program : {"msgfmt", "msgcat", "msgmerge"})
            RequireProgram(program);
        // Written anew for each test, so a tool's changes to one copy do not reach the next test.
        WriteTextFile("export.po", WritePo(SampleEntries(), "fr"));
    }
    testing_support::ScopedTempDir folder_;
};

TEST_F(PoToolsTest, MsgfmtChecksTheFileAndCountsOnlyTranslatedEntries)
{
    const ToolRun run = RunTool("msgfmt --check --statistics -o export.mo export.po");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Four with a translation, one of them fuzzy; the rest untranslated.
    EXPECT_EQ(run.output, "4 translated messages, 1 fuzzy translation, 2 untranslated messages.\n");
}

TEST_F(PoToolsTest, MsgfmtCountsAnExportWithNothingTranslated)
{
    std::vector<TranslationEntry> entries = SampleEntries();
    // Clears both the text and the mark that would make an entry more than untranslated; the comma
    // joins the two into the loop's one statement.
    for (TranslationEntry& entry : entries)
        entry.translation.clear(), entry.fuzzy = false;
    WriteTextFile("empty.po", WritePo(entries, "fr"));
    const ToolRun run = RunTool("msgfmt --check --statistics -o empty.mo empty.po");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // With nothing fuzzy msgfmt leaves that count out of the sentence altogether, while the
    // translated count is printed even at 0.
    EXPECT_EQ(run.output, "0 translated messages, 7 untranslated messages.\n");
}

TEST_F(PoToolsTest, MsgcatRewrappedFileReadsBackTheSame)
{
    const ToolRun run = RunTool("msgcat --width=20 -o wrapped.po export.po");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string wrapped = ReadTextFile("wrapped.po");
    // Makes sure that msgcat really split a string, or the test would prove nothing. A split msgid
    // is empty on its own line with a quoted string on the next; the header's empty msgid does not
    // match, since msgstr follows it.
    ASSERT_NE(wrapped.find("msgid \"\"\n\""), std::string::npos) << "msgcat wrapped nothing:\n" << wrapped;
    const TranslationFile file = ReadPo(wrapped);
    EXPECT_TRUE(file.problems.empty()) << DescribeProblems(file);
    ExpectSameEntries(file.entries, SampleEntries());
}

TEST_F(PoToolsTest, MsgcatReadsOurEscapesAndWeReadItsRawBytes)
{
    // Every ASCII character but the context separator 0x04, which gettext
    // refuses in any string; msgcat writes most control characters raw.
    std::string all;
    for (int c = 1; c < 0x80; ++c)
        if (c != 0x04)
            all += static_cast<char>(c);
    const std::vector<TranslationEntry> entries = {{0x100, 0, 0, 200, all, "x" + all, false, 0}};
    WriteTextFile("escapes.po", WritePo(entries, "fr"));
    const ToolRun run = RunTool("msgcat -o rewritten.po escapes.po");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The reader has to accept raw control bytes inside quotes here, though WritePo escapes them.
    const TranslationFile file = ReadPo(ReadTextFile("rewritten.po"));
    EXPECT_TRUE(file.problems.empty()) << DescribeProblems(file);
    ExpectSameEntries(file.entries, entries);
}

// gettext's tools that change translations stand in for a translator:
// msgen fills every untranslated entry with its msgid, msgfilter runs each
// msgstr through a program.
TEST_F(PoToolsTest, TranslationsChangedByGettextToolsReadBack)
{
    // The shell chain gives a nonzero code as soon as one program is missing, so the test stops
    // here rather than at a command that could not run.
    ASSERT_EQ(RunTool("command -v msgen && command -v msgfilter && command -v sed").exitCode, 0);
    struct {
        const char* command;
        // Does to an expected entry what the command does to the file. The lambdas capture
        // nothing, so they convert to a plain function pointer.
        void (*change)(TranslationEntry&);
    } cases[] = {
        {"msgen -o changed.po export.po",
         [](TranslationEntry& entry) {
             // The fuzzy "Chat:" has a text already, so it keeps both that text and its mark.
             if (entry.translation.empty())
                 entry.translation = entry.reference;
         }},
        {"msgfilter --keep-header -i export.po -o changed.po sed -e 's/e/E/g'",
         [](TranslationEntry& entry) {
             // "Chapitre 1: Lanterne de l'aube" becomes "ChapitrE 1: LantErnE dE l'aubE". Changing
             // single bytes is enough, as no byte of a non-ASCII UTF-8 character equals 'e'. The
             // header must not go through sed, where its field names would change too;
             // --keep-header sees to that.
             for (char& c : entry.translation)
                 c = c == 'e' ? 'E' : c;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const ToolRun run = RunTool(c.command);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const TranslationFile file = ReadPo(ReadTextFile("changed.po"));
        EXPECT_TRUE(file.problems.empty()) << DescribeProblems(file);
        // Taken fresh for each case, so the change of one command does not carry over to the next.
        std::vector<TranslationEntry> expected = SampleEntries();
        for (TranslationEntry& entry : expected)
            c.change(entry);
        ExpectSameEntries(file.entries, expected);
    }
}

TEST_F(PoToolsTest, MsgmergeWithTheSameTemplateKeepsEveryEntry)
{
    // msgmerge takes the list of messages from the template and the translations from export.po,
    // so the template needs the same offsets and references but no texts of its own.
    std::vector<TranslationEntry> blank = SampleEntries();
    for (TranslationEntry& entry : blank)
        entry.translation.clear(), entry.fuzzy = false;
    WriteTextFile("template.pot", WritePo(blank));
    const ToolRun run = RunTool("msgmerge --quiet --previous -o merged.po export.po template.pot");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const TranslationFile file = ReadPo(ReadTextFile("merged.po"));
    EXPECT_TRUE(file.problems.empty()) << DescribeProblems(file);
    // The fuzzy mark of 0x945A0 is cleared in the template, so it can only have come from
    // export.po.
    ExpectSameEntries(file.entries, SampleEntries());
}

TEST_F(PoToolsTest, MsgmergeAfterAChangedReferenceMarksTheEntryFuzzy)
{
    // The reference of the first line changed and a line went away: msgmerge
    // keeps the old translation as fuzzy with the previous msgid in #|, and
    // the removed line as an obsolete #~ entry.
    std::vector<TranslationEntry> changed = SampleEntries();
    // Only the text changes. The offset, and with it the msgctxt, stays 0x94460, so the entry is
    // still found in its old place.
    changed[0].reference = "Chapter 1: The Lantern of Dusk";
    // Removes the line at 0x944E0; the expected list further down has to drop the same index.
    changed.erase(changed.begin() + 2);
    for (TranslationEntry& entry : changed)
        entry.translation.clear(), entry.fuzzy = false;
    WriteTextFile("template.pot", WritePo(changed));
    const ToolRun run = RunTool("msgmerge --quiet --previous -o merged.po export.po template.pot");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string merged = ReadTextFile("merged.po");
    // These two checks confirm that msgmerge left the forms the test is about. Without them the
    // comparison below could pass on a file that has no #| or #~ lines for the reader to skip.
    ASSERT_NE(merged.find("#| msgid \"Chapter 1: The Lantern of Dawn\""), std::string::npos) << merged;
    ASSERT_NE(merged.find("#~ msgctxt \"00944E0\""), std::string::npos) << merged;

    const TranslationFile file = ReadPo(merged);
    EXPECT_TRUE(file.problems.empty()) << DescribeProblems(file);
    std::vector<TranslationEntry> expected = SampleEntries();
    // The new reference goes with the old translation, and the fuzzy mark tells that the two may
    // no longer fit. The obsolete 0x944E0 must not come back as an entry.
    expected[0].reference = changed[0].reference;
    expected[0].fuzzy = true;
    expected.erase(expected.begin() + 2);
    ExpectSameEntries(file.entries, expected);
}

// PO text as editors and hand edits leave it.
TEST(PoFileTest, ReadsWhatEditorsAndToolsWrite)
{
    // An entry with an empty msgid and no msgctxt is the header: it yields no entry, and its
    // charset is accepted in small letters too.
    const char* const header = "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=utf-8\\n\"\n\n";
    // In the case of C escapes, \101 is octal for A and \x42 hex for B. An octal escape takes at
    // most three digits, so \0103 is the character 0x08 followed by a 3; \x7e is ~ and \1 is 0x01.
    // The expected text is split before "3~" because C++ would otherwise take the 3 into its own
    // \x08.
    struct {
        std::string text;
        // Page, line and length are -1 where no "#. page" comment gives them.
        TranslationEntry expected;
        const char* why;
    } cases[] = {
        {std::string(header) + "msgctxt \"10\"\nmsgid \"a\"\nmsgstr \"b\"\n", {0x10, -1, -1, -1, "a", "b", false, 0},
         "the bare minimum, no comment"},
        {"\xEF\xBB\xBF" "msgctxt \"10\"\r\nmsgid \"a\"\r\nmsgstr \"b\"\r\n", {0x10, -1, -1, -1, "a", "b", false, 0},
         "BOM and CRLF, no header"},
        {"msgctxt \"\"\n\"00\"\n\"20\"\nmsgid \"\"\n\"Hel\"\n   \"lo\"\nmsgstr \"\"\n\"Sa\"\n\"lut\"\n",
         {0x20, -1, -1, -1, "Hello", "Salut", false, 0}, "strings continued over lines, indented"},
        {"msgctxt \"10\"\n\nmsgid \"a\"\n\n\nmsgstr\t\"b\"\n\n", {0x10, -1, -1, -1, "a", "b", false, 0},
         "blank lines inside an entry and a tab after the keyword"},
        {"msgctxt \"10\"\nmsgid \"a\" \"b\"\nmsgstr \"c\"\n", {0x10, -1, -1, -1, "ab", "c", false, 0},
         "two strings on one line"},
        {"# translator's note\n#, fuzzy, c-format\n#| msgid \"old\"\n#: src.c:10\n#. page 3, line 4, at most 5 characters\n"
         "msgctxt \"10\"\nmsgid \"a\"\nmsgstr \"b\"\n",
         {0x10, 3, 4, 5, "a", "b", true, 0}, "every kind of comment"},
        {"#. page 3, line 4, at most 5 characters\n#,fuzzy\n#  note\nmsgctxt \"10\"\nmsgid \"a\"\nmsgstr \"b\"\n",
         {0x10, 3, 4, 5, "a", "b", true, 0}, "comments in another order, a flag without a blank"},
        {"#, c-format\n#. something else\nmsgctxt \"0x10\"\nmsgid \"a\"\nmsgstr \"\"\n",
         {0x10, -1, -1, -1, "a", "", false, 0}, "other flags and comments; a 0x offset"},
        {"msgctxt \"10\"\nmsgid \"\\\"\\\\\\n\\t\\r\\a\\b\\f\\v\\'\\?\"\nmsgstr \"\\101\\x42\\0103\\x7e\\1\"\n",
         {0x10, -1, -1, -1, "\"\\\n\t\r\a\b\f\v'?", "AB\x08" "3~\x01", false, 0}, "every C escape gettext knows"},
        {"#~ msgctxt \"20\"\n#~ msgid \"old\"\n#~ msgstr \"alt\"\n\nmsgctxt \"10\"\nmsgid \"a\"\nmsgstr \"b\"\n"
         "\n#~ msgctxt \"30\"\n#~ msgid \"x\"\n#~ msgstr \"y\"\n",
         {0x10, -1, -1, -1, "a", "b", false, 0}, "obsolete entries around"},
        {"#, fuzzy\nmsgid \"\"\nmsgstr \"Content-Type: text/plain; charset=CHARSET\\n\"\n\nmsgctxt \"10\"\nmsgid \"a\"\nmsgstr \"b\"",
         {0x10, -1, -1, -1, "a", "b", false, 0}, "a template's header, no newline at the end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const TranslationFile file = ReadPo(c.text);
        EXPECT_TRUE(file.problems.empty()) << DescribeProblems(file);
        ExpectSameEntries(file.entries, {c.expected});
    }
}

TEST(PoFileTest, EntriesKnowTheLineTheirMsgstrStartsOn)
{
    const TranslationFile file = ReadPo(WritePo(SampleEntries()));
    ASSERT_EQ(file.entries.size(), 7u);
    // The header takes lines 1 to 10 and a blank line; each entry is a blank
    // line, the record of its working text, the extracted comment, the
    // reference, the flags, msgctxt, msgid and msgstr.
    EXPECT_EQ(file.entries[0].fileLine, 18);
    // Each of these entries takes eight lines with its blank one, so the second msgstr is on 18 +
    // 8 = 26.
    EXPECT_EQ(file.entries[1].fileLine, 26);
    // Import reports an entry's problems where the translation is, not where
    // its comments begin, however many lines its msgid takes.
    const TranslationFile crlf =
        ReadPo("\r\n\r\n#. x\r\nmsgctxt \"1\"\r\nmsgid \"\"\r\n\"a\"\r\n\"b\"\r\nmsgstr \"\"\r\n\"c\"\r\n");
    ASSERT_EQ(crlf.entries.size(), 1u);
    EXPECT_EQ(crlf.entries[0].fileLine, 8);
}

// What translate-toolkit's xliff2po and csv2po, msgcat and msgmerge leave of
// an entry's place: a msgctxt in either form, else its references.
TEST(PoFileTest, AnEntryIsFoundByItsContextElseByEachOfItsReferences)
{
    // The recorded text "w" differs from the msgstr "b", so a record filled from the translation
    // by mistake would show.
    const std::string record = "# working text at export: \"w\"\n";
    // A msgctxt that names a place wins: 0x20 in the reference is ignored beside script:0x0000010.
    // Without one, each script reference gives an entry of its own and src/x.c:3 gives none. A
    // place repeated within a msgctxt counts once, so three references run together yield only
    // 0x10 and 0x30.
    struct {
        std::string text;
        std::vector<int32_t> offsets;
        const char* why;
    } cases[] = {
        {"msgctxt \"0000010\"\nmsgid \"a\"\nmsgstr \"b\"\n", {0x10}, "an offset as msgctxt"},
        {"#: script:0x20\nmsgctxt \"script:0x0000010\"\nmsgid \"a\"\nmsgstr \"b\"\n", {0x10},
         "a reference as msgctxt, which decides over the #: reference"},
        {"#: script:0x0000010\nmsgid \"a\"\nmsgstr \"b\"\n", {0x10}, "a reference alone (csv2po)"},
        {"#: 0000010\nmsgid \"a\"\nmsgstr \"b\"\n", {0x10}, "an offset as the reference (xliff2po of our XLIFF)"},
        {"#: script:0x10 src/x.c:3\n#: script:0x30\nmsgid \"a\"\nmsgstr \"b\"\n", {0x10, 0x30},
         "the references of lines with the same text (msgcat, xliff2po), another program's left alone"},
        {"#: script:0x10\n#: script:0x30\nmsgctxt \"script:0x10script:0x30script:0x30\"\nmsgid \"a\"\nmsgstr \"b\"\n",
         {0x10, 0x30}, "a msgctxt of the references run together (xliff2po where three lines share a text)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const TranslationFile file = ReadPo(record + c.text);
        EXPECT_TRUE(file.problems.empty()) << DescribeProblems(file);
        std::vector<int32_t> offsets;
        for (const TranslationEntry& entry : file.entries) {
            offsets.push_back(entry.offset);
            EXPECT_EQ(entry.translation, "b");
            EXPECT_EQ(entry.fileLine, file.entries[0].fileLine); // one entry of the file
            EXPECT_EQ(file.madeFrom.at(entry.offset), "w");      // each line has the record
        }
        EXPECT_EQ(offsets, c.offsets);
    }
}

TEST(PoFileTest, ReferencesCopyNoMoreTextThanAFileMayHold)
{
    // A megabyte of text with a hundred references would take a hundred copies.
    std::string references = "#:";
    // The decimal digits of 2 * i are read as hex, so i = 5 gives script:0x10 and i = 100 gives
    // script:0x200. All are valid and no two are the same, which keeps the repeated-offset problem
    // out of this test.
    for (int i = 1; i <= 100; ++i)
        references += " script:0x" + std::to_string(2 * i);
    // 1 << 20 is one MiB; for a hundred lines that makes 100 MiB, past the limit of 64.
    const std::string text(size_t(1) << 20, 'a');
    const TranslationFile file = ReadPo(references + "\nmsgid \"" + text + "\"\nmsgstr \"\"\n");
    // One problem for the entry as a whole, and none of its lines is read, not even those that
    // would still have fitted.
    ASSERT_EQ(file.problems.size(), 1u);
    EXPECT_EQ(file.problems[0].message, "its 100 lines would copy its texts past 64 MiB");
    EXPECT_TRUE(file.entries.empty());
}

TEST(PoFileTest, EveryProblemIsListedWithItsLine)
{
    // Appended to every faulty text to show that reading recovers. Its offset 90 is used by no
    // other entry, so it cannot be refused as a repeat.
    const std::string good = "msgctxt \"90\"\nmsgid \"ok\"\nmsgstr \"\"\n";
    struct {
        std::string text;
        std::vector<int32_t> lines;
        const char* message; // part of the first problem's message
        const char* why;
    } cases[] = {
        {"msgctxt \"10\"\nmsgid \"a\"\nmsgstr \"b\n\n" + good, {3}, "no closing quote", "unterminated string"},
        {"msgctxt \"10\"\nmsgid \"a\"\nmsgstr \"b\" x\n\n" + good, {3}, "after the closing quote", "junk after a string"},
        {"msgctxt \"10\"\nmsgid \"a\"\nmsgstr b\n\n" + good, {3}, "quoted string was expected", "no quotes"},
        {"msgctxt \"10\"\nmsgid \"a\\q\"\nmsgstr \"\"\n\n" + good, {2}, "unknown escape \\q", "bad escape"},
        {"msgctxt \"10\"\nmsgid \"a\\x\"\nmsgstr \"\"\n\n" + good, {2}, "\\x without hex digits", "empty hex escape"},
        {"msgctxt \"10\"\nmsgid \"a\"\nmsgstr \"\\xFF\"\n\n" + good, {1}, "invalid UTF-8", "an escape that makes bad UTF-8"},
        {"msgctxt \"10\"\nmsgid \"\xC3\"\nmsgstr \"\"\n\n" + good, {2}, "column 8: invalid UTF-8", "a line that is not UTF-8"},
        {"msgctxt \"10\"\nmsgid \"a\"\n\n" + good, {1}, "without msgstr", "msgstr missing, the next entry is read"},
        {"msgctxt \"10\"\nmsgstr \"a\"\n\n" + good, {2}, "msgstr without msgid", "msgid missing"},
        {"msgctxt \"10\"\n\n" + good, {1}, "without msgid", "msgctxt alone"},
        {"msgctxt \"10\"\nmsgid \"a\"\nmsgstr \"b\"\nmsgstr \"c\"\n\n" + good, {4}, "a second msgstr", "two msgstr"},
        {"msgid \"a\"\nmsgstr \"b\"\n\n" + good, {1}, "without msgctxt", "no offset"},
        {"msgctxt \"start\"\nmsgid \"a\"\nmsgstr \"b\"\n\n" + good, {1}, "\"start\" is not a hex offset", "bad offset"},
        {"#: script:0x10\nmsgctxt \"start\"\nmsgid \"a\"\nmsgstr \"b\"\n\n" + good, {1}, "\"start\" is not a hex offset",
         "a msgctxt that is no place is an error, though the reference is"},
        {"#: src/main.c:12\nmsgid \"a\"\nmsgstr \"b\"\n\n" + good, {1}, "without msgctxt or #: reference",
         "another program's reference names no line"},
        {"#: script:0x10\nmsgid \"a\"\nmsgstr \"b\"\n\n#: 0010\nmsgid \"c\"\nmsgstr \"d\"\n\n" + good, {5},
         "already given on line 1", "one offset twice through references"},
        {"msgctxt \"10\"\nmsgid \"a\"\nmsgid_plural \"as\"\nmsgstr[0] \"b\"\nmsgstr[1] \"bs\"\n\n" + good, {3},
         "plural entry", "plural forms, one problem"},
        {"msgctxt \"10\"\nmsgid \"a\"\nmsgstr \"b\"\n\nmsgctxt \"0010\"\nmsgid \"c\"\nmsgstr \"d\"\n\n" + good, {5},
         "already given on line 1", "one offset twice"},
        {"msgctxt \"10\"\nmsgid \"a\"\nmsgstr \"b\"\nmsgfoo \"x\"\n\n" + good, {4}, "'msgfoo' is no PO keyword", "bad keyword"},
        {"\"stray\"\n" + good, {1}, "a string outside", "a string before any keyword"},
        {"garbage\n" + good, {1}, "syntax error", "a line of garbage before an entry spoils nothing"},
        {"msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n\n" + good, {1}, "ISO-8859-1",
         "a header declaring another charset"},
        {"msgctxt \"10\"\nmsgid \"a\\q\"\nmsgstr \"b\n\nmsgctxt \"zz\"\nmsgid \"x\"\nmsgstr \"y\"\n\n" + good, {2, 3, 5},
         "unknown escape", "every problem, not only the first"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const TranslationFile file = ReadPo(c.text);
        std::vector<int32_t> lines;
        for (const FileProblem& problem : file.problems)
            lines.push_back(problem.line);
        // Compared in full, so one fault must not set off others: a plural entry gives a single
        // problem although its msgstr[0] and msgstr[1] lines follow.
        EXPECT_EQ(lines, c.lines) << DescribeProblems(file);
        ASSERT_FALSE(file.problems.empty());
        EXPECT_NE(file.problems[0].message.find(c.message), std::string::npos) << file.problems[0].message;
        // The good entry after the fault is read all the same.
        ASSERT_FALSE(file.entries.empty());
        // The good entry stands last in every text, so back() finds it whether or not entries
        // before the fault were read as well.
        EXPECT_EQ(file.entries.back().offset, 0x90);
    }
}

TEST(PoFileTest, EmptyAndHeaderOnlyFilesHoldNoEntries)
{
    // None of these is a problem, unlike the empty file that ReadCsv reports: a PO file needs no
    // header, so nothing is missing from it.
    for (const char* text : {"", "\xEF\xBB\xBF", "\n\n", "# just a comment\n", "msgid \"\"\nmsgstr \"\"\n"}) {
        SCOPED_TRACE(text);
        const TranslationFile file = ReadPo(text);
        EXPECT_TRUE(file.entries.empty());
        EXPECT_TRUE(file.problems.empty()) << DescribeProblems(file);
    }
}

// Each entry records the working text it was exported with, in a comment
// the gettext tools keep; a template records nothing.
TEST(PoFileTest, TheWorkingTextAtExportIsRecordedAndReadBack)
{
    const std::vector<TranslationEntry> entries = SampleEntries();
    const TranslationFile file = ReadPo(WritePo(entries));
    // As many records as entries: an untranslated entry is recorded with an empty text, which is
    // not the same as having no record.
    ASSERT_EQ(file.madeFrom.size(), entries.size());
    for (const TranslationEntry& entry : entries)
        EXPECT_EQ(file.madeFrom.at(entry.offset), entry.translation);
    // A template records the working text too, though its msgstr are empty:
    // a PO file msginit makes of it knows what it was made from.
    EXPECT_EQ(ReadPo(WritePoTemplate(entries, "2024-01-01 00:00+0000")).madeFrom, file.madeFrom);

    // The same record twice is accepted, but two that differ cancel each other, as nothing tells
    // which one is right. The text must be quoted and stand in a plain # comment; in a #. comment
    // or without quotes it is no record.
    struct Case {
        const char* comments;
        bool recorded;
        const char* text;
    } cases[] = {
        {"# working text at export: \"halb\"\n", true, "halb"},
        {"# working text at export: \"\"\n", true, ""},
        {"# working text at export: \"a\\\"b\"\n#. page 1, line 2, at most 9 characters\n", true, "a\"b"},
        {"# working text at export: \"halb\"\n# working text at export: \"halb\"\n", true, "halb"},
        {"# working text at export: \"halb\"\n# working text at export: \"ganz\"\n", false, ""},
        {"# working text at export: halb\n", false, ""},
        {"#. working text at export: \"halb\"\n", false, ""},
        {"# a note\n", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comments);
        // The msgstr "ganz" differs from the recorded "halb", which shows that the record comes
        // from the comment, and that without a usable one the msgstr is not taken in its place.
        const TranslationFile read = ReadPo(std::string(c.comments) + "msgctxt \"10\"\nmsgid \"half\"\nmsgstr \"ganz\"\n");
        ASSERT_EQ(read.entries.size(), 1u) << DescribeProblems(read);
        // Asked with count before at(), which throws for an offset that has no record.
        EXPECT_EQ(read.madeFrom.count(0x10), c.recorded ? 1u : 0u);
        if (c.recorded) {
            EXPECT_EQ(read.madeFrom.at(0x10), c.text);
        }
    }
}

} // namespace
