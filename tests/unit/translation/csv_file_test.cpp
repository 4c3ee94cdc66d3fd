/*
 * Puts translation entries through WriteCsv and ReadCsv and compares what comes back, first
 * directly, then by way of Python's csv module and Gnumeric, and sets literal CSV text against the
 * entries or problems it has to give. SampleEntries supplies the shared input for the round trips.
 * The tests that run programs write export.csv first, let the tool read or rewrite it, require
 * exit code 0 and only then look at the result. The last tests cover the guard put before texts a
 * spreadsheet would change: writing adds it, and reading takes just that one off again.
 */
#include "translation/csv_file.h"

#include "tests/unit/support/test_support.h"
#include "tests/unit/translation/entry_checks.h"
#include "tests/unit/translation/run_tool.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Texts with every character CSV gives meaning to: commas, quotes, line
// ends inside a field, a field that is only a quote, non-ASCII.
std::vector<TranslationEntry> SampleEntries()
{
    // The leading values are offset, page, line, length limit, reference and translation.
    // RowsLookAsSpreadsheetsExpect picks rows 0, 2 and 4 by index, so a new row belongs at the
    // end. Row 4 has a bare LF in one field and a CRLF in the other, " Cat: " has blanks at both
    // ends that must survive, and an empty translation has to come back as an entry with empty
    // text.
    return {
        {0x94460, 0, 0, 30, "Chapter 1: The Lantern of Dawn", "Chapitre 1: Lanterne de l'aube", false, 0},
        {0x9449C, 0, 1, 33, "Well, you may pass.", "", false, 0},
        {0x944E0, 0, 2, 20, "He said \"halt\".", "Il a dit \"halte\", puis rien.", false, 0},
        {0x94510, 0, 3, 12, "\"", "\xC3\xA9t\xC3\xA9 \xC2\xB0<FF00>", false, 0},
        {0x94530, 1, 0, 60, "two\nlines", "deux\r\nlignes", false, 0},
        {0x945A0, 1, 1, 9, " Cat: ", "", false, 0},
        {0x7FFFFE, 29, 29, 1, "!", "!", false, 0},
    };
}

TEST(CsvFileTest, AUtf16FileIsRefusedAsUtf16)
{
    // What an export gives, saved again as "Unicode" by a Windows editor.
    ExpectRefusedAsUtf16(ReadCsv, WriteCsv(SampleEntries()));
}

TEST(CsvFileTest, WrittenEntriesReadBackTheSame)
{
    // Both checks below are EXPECT, so a run that reports a problem still goes on to show which
    // entries differ.
    const TranslationFile file = ReadCsv(WriteCsv(SampleEntries()));
    EXPECT_TRUE(file.problems.empty()) << DescribeProblems(file);
    ExpectSameEntries(file.entries, SampleEntries());
}

TEST(CsvFileTest, RowsLookAsSpreadsheetsExpect)
{
    // One row for each way of writing a field: plain text, text with quotes and a comma, and text
    // with line ends inside.
    std::vector<TranslationEntry> entries = {SampleEntries()[0], SampleEntries()[2], SampleEntries()[4]};
    entries[0].moveNote = "no pointer names its message: it cannot move";
    // canGrow decides two columns at once: limit is left empty and the note gets "yes: " before
    // it. The first entry keeps it off, so its limit repeats the 30 of max_length and its note
    // gets "no: "; the third has no note at all and shows a bare "no".
    entries[1].canGrow = true;
    entries[1].moveNote = "message 00944E0, can move (2 table pointers)";
    // Fields are quoted only where they need it. The note with a comma is quoted while the one
    // with just a colon is not, and `He said "halt".` becomes `"He said ""halt""."`. Rows end in
    // CRLF, but an LF or CRLF inside a field is written as it stands, since rewriting it would
    // change the text.
    const std::string csv = WriteCsv(entries);
    // The limit where the line cannot grow, empty where its message can move.
    EXPECT_EQ(csv,
              "\xEF\xBB\xBF" "offset,page,line,max_length,limit,can_move,reference,working,working_at_export\r\n"
              "0x0094460,0,0,30,30,no: no pointer names its message: it cannot move,Chapter 1: The Lantern of Dawn,"
              "Chapitre 1: Lanterne de l'aube,Chapitre 1: Lanterne de l'aube\r\n"
              "0x00944E0,0,2,20,,\"yes: message 00944E0, can move (2 table pointers)\",\"He said \"\"halt\"\".\","
              "\"Il a dit \"\"halte\"\", puis rien.\",\"Il a dit \"\"halte\"\", puis rien.\"\r\n"
              "0x0094530,1,0,60,60,no,\"two\nlines\",\"deux\r\nlignes\",\"deux\r\nlignes\"\r\n");
    // Import reads neither: the texts and numbers come back as they were.
    ExpectSameEntries(ReadCsv(csv).entries, entries);
}

TEST(CsvFileTest, UnknownNumbersAreLeftEmptyAndReadBackUnknown)
{
    // -1 stands for an unknown page, line or length. The limit is taken from the length, so it is
    // empty too: four empty fields follow the offset, and can_move still says "no".
    const std::vector<TranslationEntry> entries = {{0x10, -1, -1, -1, "a", "b", false, 0}};
    const std::string csv = WriteCsv(entries);
    // The line ends on both sides of the searched text pin the row down from its first to its last
    // character, so an additional column or a quoted field would fail here.
    EXPECT_NE(csv.find("\r\n0x0000010,,,,,no,a,b,b\r\n"), std::string::npos) << csv;
    ExpectSameEntries(ReadCsv(csv).entries, entries);
}

// CSV as other programs write it.
TEST(CsvFileTest, ReadsWhatSpreadsheetsAndHandEditsLeave)
{
    // The two results the cases share: `plain` where the file gives the three numbers, `bare`
    // where it has no columns for them and they must read as unknown.
    const TranslationEntry plain = {0x10, 1, 2, 3, "a", "b", false, 0};
    const TranslationEntry bare = {0x10, -1, -1, -1, "a", "b", false, 0};
    // Columns are found by header name, whatever their order or case: under
    // `working,note,Reference,OFFSET` the row `b,,a,0x10` gives offset 0x10, reference a and
    // working text b. A row of nothing but separators, such as `,,`, counts as empty and is
    // skipped, whereas `,a,b` is a bad offset in the test of broken rows. A number like 3.5
    // becomes unknown instead of being cut to 3, and is not reported as a problem.
    struct {
        const char* text;
        TranslationEntry expected;
        const char* why;
    } cases[] = {
        {"offset,page,line,max_length,reference,working\n0000010,1,2,3,a,b\n", plain, "no BOM, LF"},
        {"\xEF\xBB\xBFoffset,page,line,max_length,reference,working\r\n10,1,2,3,a,b", plain,
         "leading zeros dropped, no line end at the end"},
        {"offset,page,line,max_length,reference,working\r0000010,1,2,3,a,b\r", plain, "CR line ends"},
        {"\"offset\",\"page\",\"line\",\"max_length\",\"reference\",\"working\"\r\n\"0000010\",\"1\",\"2\",\"3\",\"a\",\"b\"\r\n",
         plain, "every field quoted"},
        {"working,note,Reference,OFFSET\nb,,a,0x10\n", bare, "reordered, other case, an extra column, no numbers"},
        {"offset,reference,working\n\n0000010,a,b\n\n,,\n", bare, "empty rows around"},
        {"offset,page,line,max_length,reference,working\n0000010,one,,3.5,a,b\n",
         {0x10, -1, -1, -1, "a", "b", false, 0}, "numbers that are not counts are unknown"},
        {" offset ,reference,working\n 0000010 ,a,b\n", bare, "blanks around the header name and the offset"},
        {"\xEF\xBB\xBFoffset;page;line;max_length;reference;working\r\n0000010;1;2;3;a;b\r\n", plain,
         "semicolons, as spreadsheets write CSV in locales with a decimal comma"},
        {"offset;reference;working\n0000010;\"a\";\"b\"\n", bare, "semicolons and quotes"},
        {"offset\treference\tworking\n0000010\ta\tb\n", bare, "tabs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const TranslationFile file = ReadCsv(c.text);
        EXPECT_TRUE(file.problems.empty()) << DescribeProblems(file);
        // The braces make a list of one, so an additional or missing entry fails as well as a
        // wrong one.
        ExpectSameEntries(file.entries, {c.expected});
    }
}

TEST(CsvFileTest, EntriesKnowTheLineTheyStartOn)
{
    const TranslationFile file = ReadCsv("offset,reference,working\r\n10,\"a\r\nb\",c\r\n\r\n20,d,\"e\n\nf\"\n30,g,h\n");
    // Stops the test here when entries are missing, since the indexing below would run past the
    // end.
    ASSERT_EQ(file.entries.size(), 3u);
    EXPECT_EQ(file.entries[0].fileLine, 2);
    EXPECT_EQ(file.entries[1].fileLine, 5);
    EXPECT_EQ(file.entries[2].fileLine, 8);
}

TEST(CsvFileTest, EveryBrokenRowIsAProblemWithItsLine)
{
    struct {
        const char* text;
        // The line of each problem, in the order reported; 0 stands for the file as a whole, used
        // where there is no header row to point at.
        std::vector<int32_t> lines;
        // Only a part of the first problem's message, so the rest of the wording can change
        // freely.
        const char* message;
        size_t entries; // good rows read all the same
        const char* why;
    } cases[] = {
        {"offset,reference,working\n10,a,b,c\n20,a,b\n", {2}, "the row has 4 fields, the header 3", 1, "too many fields"},
        {"offset,reference,working\n10,a\n20,a,b\n", {2}, "the row has 2 fields", 1, "too few fields"},
        {"offset,reference,working\n10,\"a\"x,b\n20,a,b\n", {2}, "after the closing quote", 1, "junk after a quote"},
        {"offset,reference,working\n20,a,b\n10,\"a,b\n", {3}, "not closed", 1, "a quote never closed"},
        {"offset,reference,working\nstart,a,b\n20,a,b\n", {2}, "'start' is not a hex offset", 1, "bad offset"},
        {"offset,reference,working\n,a,b\n20,a,b\n", {2}, "'' is not a hex offset", 1, "no offset"},
        {"offset,reference,working\n10,a,b\n0x10,c,d\n", {3}, "already given on line 2", 1, "one offset twice"},
        {"offset,reference,working\n10,\"\n\xC3\",b\n20,a,b\n", {3}, "invalid UTF-8", 1, "not UTF-8, on the row's second line"},
        {"offset,reference,working\n10,caf\xE9,b\n20,a,b\n", {2}, "save the file as UTF-8", 1, "a Windows-1252 file"},
        {"offset,page,reference\n10,1,a\n", {1}, "lacks the column(s) working", 0, "a required column missing"},
        {"10,a,b\n20,c,d\n", {1}, "lacks the column(s) offset, reference, working", 0, "no header row"},
        {"offset;reference;working\n10,a;b\n", {2}, "the row has 2 fields, the header 3", 0,
         "semicolons in the header make the comma text"},
        {"offset,reference,working,Working\n10,a,b,c\n", {1}, "two 'working' columns", 0, "a column twice"},
        {"", {0}, "no header row", 0, "an empty file"},
        {"\xEF\xBB\xBF\r\n", {0}, "no header row", 0, "only a BOM and an empty line"},
        {"offset,reference,working\n10,a,b\n2x,a,b\n30,c,\"d\"\"\n40,e,f\n", {3, 4}, "'2x'", 1,
         "every problem; an unclosed quote takes the rest of the file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const TranslationFile file = ReadCsv(c.text);
        std::vector<int32_t> lines;
        for (const FileProblem& problem : file.problems)
            lines.push_back(problem.line);
        // The whole list is compared, so one fault reported twice fails just as an unreported one
        // does.
        EXPECT_EQ(lines, c.lines) << DescribeProblems(file);
        ASSERT_FALSE(file.problems.empty());
        EXPECT_NE(file.problems[0].message.find(c.message), std::string::npos) << file.problems[0].message;
        EXPECT_EQ(file.entries.size(), c.entries);
    }
}

// Each field's UTF-8 bytes in hex, fields joined by spaces: a form both
// Python and the test can print without quoting rules of their own.
std::string HexOf(const std::string& text)
{
    // The leading x keeps an empty text visible as a word of its own: "" gives "x" and "!" gives
    // "x21". Without it an empty field would leave only two blanks in a row.
    std::string hex = "x";
    char digits[4];
    // The bytes are taken as unsigned because a plain char may be signed; 0xC3 would then reach
    // %02x as a negative int and print as ffffffc3, cut off by the small buffer.
    for (unsigned char c : text) {
        std::snprintf(digits, sizeof digits, "%02x", c);
        hex += digits;
    }
    return hex;
}

// Has to match the Python script's print line for line: the offset as the file writes it, three
// plain numbers and two hex texts, one blank between each, and a line end after every row.
std::string RowsAsHex(const std::vector<TranslationEntry>& entries)
{
    std::string out;
    for (const TranslationEntry& entry : entries) {
        // Large enough for the longest row start: 10 characters of offset, three numbers of up to
        // 11 characters, four blanks and the terminator make 48.
        char numbers[64];
        std::snprintf(numbers, sizeof numbers, "0x%07X %d %d %d ", static_cast<unsigned>(entry.offset),
                      static_cast<int>(entry.page), static_cast<int>(entry.line), static_cast<int>(entry.maxLength));
        out += numbers + HexOf(entry.reference) + " " + HexOf(entry.translation) + "\n";
    }
    return out;
}

// Leaves a fresh export.csv of the sample entries for each test, so no test sees what another one
// wrote.
class CsvPythonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RequireProgram("python3");
        WriteTextFile("export.csv", WriteCsv(SampleEntries()));
    }
    // As a member it is constructed before SetUp runs and destroyed after the test body, so the
    // folder exists for as long as files are written and read.
    testing_support::ScopedTempDir folder_;
};

// The script stands in double quotes on the command line, which is why its own strings use single
// quotes. It prints texts as hex so that quotes and line ends inside fields cannot blur the
// comparison.
TEST_F(CsvPythonTest, PythonReadsOurFile)
{
    // utf-8-sig takes the BOM away; newline='' keeps line ends inside fields.
    const ToolRun run = RunTool(
        "python3 -c \"\nimport csv\n"
        "rows = csv.DictReader(open('export.csv', encoding='utf-8-sig', newline=''))\n"
        "assert rows.fieldnames == ['offset', 'page', 'line', 'max_length', 'limit', 'can_move', 'reference',"
        " 'working', 'working_at_export'], rows.fieldnames\n"
        "for r in rows:\n"
        "    h = lambda s: 'x' + s.encode('utf-8').hex()\n"
        "    print(r['offset'], r['page'], r['line'], r['max_length'], h(r['reference']), h(r['working']))\n\"");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output, RowsAsHex(SampleEntries()));
}

TEST_F(CsvPythonTest, WhatPythonWritesReadsBackTheSame)
{
    // The last writer picks columns by position, 7, 6 and 0 being working, reference and offset in
    // the order WriteCsv puts them; a column added before those would need new indexes. It adds
    // 'note' to the header too, as a row with more fields than the header is a problem.
    struct {
        const char* writer; // Python: how the rows `rows` (with the header first) are written to out.csv
        const char* why;
    } cases[] = {
        {"w = csv.writer(open('out.csv', 'w', encoding='utf-8', newline='')); w.writerows(rows)",
         "the default dialect: CRLF, minimal quoting, no BOM"},
        {"w = csv.writer(open('out.csv', 'w', encoding='utf-8-sig', newline=''), lineterminator='\\n'); w.writerows(rows)",
         "LF line ends with a BOM"},
        {"w = csv.writer(open('out.csv', 'w', encoding='utf-8', newline=''), quoting=csv.QUOTE_ALL); w.writerows(rows)",
         "every field quoted"},
        {"w = csv.writer(open('out.csv', 'w', encoding='utf-8', newline=''), quoting=csv.QUOTE_NONNUMERIC); "
         "w.writerows(rows)",
         "text fields quoted"},
        {"w = csv.writer(open('out.csv', 'w', encoding='utf-8-sig', newline=''), delimiter=';'); w.writerows(rows)",
         "semicolons, commas left unquoted"},
        {"order = [7, 6, 0]; w = csv.writer(open('out.csv', 'w', encoding='utf-8', newline=''));"
         "w.writerows([[r[i] for i in order] + ['note'] for r in rows])",
         "reordered columns, no numbers, an extra column"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const std::string script = "import csv\n"
                                   "rows = list(csv.reader(open('export.csv', encoding='utf-8-sig', newline='')))\n"
                                   + std::string(c.writer) + "\n";
        // Run from a file, the snippet needs no quoting for the shell.
        WriteTextFile("write.py", script);
        const ToolRun run = RunTool("python3 write.py");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const TranslationFile file = ReadCsv(ReadTextFile("out.csv"));
        EXPECT_TRUE(file.problems.empty()) << DescribeProblems(file);
        std::vector<TranslationEntry> expected = SampleEntries();
        // The case is recognised by the word "reordered" in its description, so rewording that
        // text changes what is expected. Its file has no number columns, hence the three unknown
        // values.
        if (std::string(c.why).find("reordered") != std::string::npos)
            for (TranslationEntry& entry : expected)
                entry.page = entry.line = entry.maxLength = -1;
        ExpectSameEntries(file.entries, expected);
    }
}

// A spreadsheet program's round trip, as a translator opens the export,
// edits and saves it: Gnumeric's ssconvert turns our CSV into a workbook and
// the workbook back into CSV, once as it writes CSV by default and once with
// semicolons and CRLF, as in a locale with a decimal comma.
TEST(CsvSpreadsheetTest, WhatASpreadsheetSavesReadsBackTheSame)
{
    RequireProgram("ssconvert");
    testing_support::ScopedTempDir folder;
    // Gnumeric takes a CRLF inside a quoted field for two line ends; script
    // text holds no line ends at all, so these lines hold none either.
    std::vector<TranslationEntry> entries;
    // Only the row at 0x94530 is left out here; " Cat: " stays in, so its outer blanks have to
    // survive the workbook.
    for (const TranslationEntry& entry : SampleEntries())
        if (entry.reference.find_first_of("\r\n") == std::string::npos
            && entry.translation.find_first_of("\r\n") == std::string::npos)
            entries.push_back(entry);
    // An offset that reads as a number in scientific notation without its 0x.
    entries.push_back({0x944E0 + 0x100, 2, 0, 8, "Signpost:", "Panneau:", false, 0});
    // The entry just added has offset 0x945E0. Written bare as 00945E0, a spreadsheet could take
    // it for 945 times ten to the power 0 and save 945, which reads back as another offset.
    WriteTextFile("export.csv", WriteCsv(entries));
    // The order matters: the second command starts from the sheet.ods that the first one makes.
    struct {
        const char* command;
        const char* file;
    } cases[] = {
        {"ssconvert export.csv sheet.ods && ssconvert sheet.ods saved.csv", "saved.csv"},
        {"ssconvert -O 'separator=; eol=windows' sheet.ods saved.txt", "saved.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const ToolRun run = RunTool(c.command);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const TranslationFile file = ReadCsv(ReadTextFile(c.file));
        EXPECT_TRUE(file.problems.empty()) << DescribeProblems(file);
        ExpectSameEntries(file.entries, entries);
    }
}

// Texts a spreadsheet takes for something else on opening, and texts it keeps.
TEST(CsvFileTest, TextsASpreadsheetWouldChangeAreGuardedAndReadBackWhole)
{
    // The cases come close to each other on purpose: "Jan 2" is a date and "TRUE" a truth value,
    // while "5 gold coins" and "Truely" only begin like one. "1/2   " shows that trailing blanks
    // do not stop a text from being taken for a date.
    struct Case {
        const char* text;
        bool changes;
    } cases[] = {
        {"007", true},          {"1/2", true},        {"'IVO WAS HERE...'", true}, {"=SUM(A1)", true},
        {"+5", true},           {"-- wait", true},    {"@home", true},             {"12:30", true},
        {"(12)", true},         {"3.5", true},        {"50%", true},               {"1e5", true},
        {"Jan 2", true},        {"2 March", true},    {"12 PM", true},             {"1,000", true},
        {"TRUE", true},         {"false", true},      {"1/2   ", true},            {"'", true},
        {"Chapter 1: go", false}, {"Hello", false},   {"", false},                 {"a - b", false},
        {"Truely", false},      {"5 gold coins", false}, {"It's 'fine'", false},   {" lead", false},
    };
    std::vector<TranslationEntry> entries;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SpreadsheetWouldChange(c.text), c.changes);
        TranslationEntry entry;
        // Each entry needs an offset of its own, since a repeated one is refused: the first gets
        // 0x100, the next 0x102, and so on.
        entry.offset = 0x100 + 2 * static_cast<int32_t>(entries.size());
        entry.reference = c.text;
        entry.translation = c.text;
        entries.push_back(entry);
        const std::string row = WriteCsv({entry});
        // For the empty text this is the guard alone, so that case also shows that no guard stands
        // anywhere in the row.
        const std::string guarded = std::string(SpreadsheetGuard) + c.text;
        EXPECT_EQ(row.find(guarded) != std::string::npos, c.changes) << row;
    }
    const TranslationFile file = ReadCsv(WriteCsv(entries));
    EXPECT_TRUE(file.problems.empty()) << DescribeProblems(file);
    ASSERT_EQ(file.entries.size(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(file.entries[i].reference, entries[i].reference);
        EXPECT_EQ(file.entries[i].translation, entries[i].translation);
        // The record of the text at export comes from another column than the translation, and it
        // must lose the guard in the same way.
        EXPECT_EQ(file.madeFrom.at(entries[i].offset), entries[i].translation);
    }
}

// Texts that start with the guard themselves: each reads back whole, and a
// file's cell loses only the guard writing would have put before it.
TEST(CsvFileTest, OnlyTheGuardWritingAddsIsTakenOff)
{
    const std::string g = SpreadsheetGuard;
    // One guard comes off only if writing would have put it before what is left. After the first
    // guard of g + "007" comes "007", which needs one, so it goes; after that of g + "x" comes
    // "x", which does not, so it stays. A text that starts with the guard gets a second when
    // written: g + "x" is saved as g + g + "x" and reads back as g + "x".
    const struct {
        std::string cell; // as the file holds it
        std::string text; // as it reads
    } cases[] = {
        {g + "007", "007"},              // the guard writing adds
        {g + g + "=1", g + "=1"},        // the fuzzer's: one guard off, the text's own kept
        {g + g + "x", g + "x"},          // writing guards a text that starts with the guard
        {g + "x", g + "x"},              // a guard writing never adds is the text's
        {g + g + g, g + g},
        {g, g},
        {"x" + g, "x" + g},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        // The cell is set between quotes as it is, so a case added here must not contain a quote
        // unless it is doubled.
        const TranslationFile file = ReadCsv("offset,reference,working\n0x100,a,\"" + c.cell + "\"\n");
        ASSERT_TRUE(file.problems.empty()) << DescribeProblems(file);
        ASSERT_EQ(file.entries.size(), 1u);
        EXPECT_EQ(file.entries[0].translation, c.text);
        // Written and read again, the text stays what it is.
        const TranslationFile again = ReadCsv(WriteCsv(file.entries));
        ASSERT_EQ(again.entries.size(), 1u);
        EXPECT_EQ(again.entries[0].translation, c.text);
    }
}

} // namespace
