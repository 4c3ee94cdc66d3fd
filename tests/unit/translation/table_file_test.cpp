/*
 * Tests the text form of the character table, lines of HEX=text, in both directions.
 * WriteTableFile gives the game's own table as text, and ReadTableFile turns such text into a
 * table, a list of end units and a list of problems with their line numbers. The later tests load
 * the same text into libmgba's decoder, feed it the bytes of units and compare the result with
 * UnitsToText or with known text. HEX is a unit's two bytes, low one first, so 5000 names unit
 * 0x0050, and the expected values throughout rest on that order. The tests share no state, so they
 * can run in any order.
 */
#include "translation/table_file.h"

#include "rom/byte_order.h"
#include "rom/char_table.h"
#include "rom/rom_layout.h"
#include "rom/script_scan.h"
#include "tools/demo/demo_images.h"
#include "tools/demo/demo_script.h"
#include "translation/script_text.h"

#include <gtest/gtest.h>

#include <mgba-util/text-codec.h>
#include <mgba-util/vfs.h>

#include <iterator>
#include <memory>

namespace {

class TableFileTest : public ::testing::Test {};

TEST_F(TableFileTest, OneLinePerCodeInCodeOrder)
{
    const std::string table = WriteTableFile();
    // The first four lines are seven bytes each, which makes the 28 compared here. Code 0's text
    // is a single space, so a writer that trimmed line ends would fail.
    EXPECT_EQ(table.substr(0, 28), "0000= \n0100=!\n0200=\"\n0300='\n");
    EXPECT_NE(table.find("\n1700==\n"), std::string::npos) << "the equals sign, code 23";
    EXPECT_NE(table.find("\n2200=J\n2300=L\n"), std::string::npos) << "no capital K";
    EXPECT_NE(table.find("\n5000=\xC2\xB0\n"), std::string::npos) << "degree sign in UTF-8";
    // Nine bytes: the line end before the entry, five for "5C00=", two for the letter in UTF-8 and
    // the closing line end. Starting at the previous line end proves that the entry is a whole
    // line and the last one.
    EXPECT_EQ(table.substr(table.size() - 9), "\n5C00=\xC3\xA6\n");
    size_t lines = 0;
    for (char c : table)
        lines += c == '\n';
    // Counting line ends rather than entries also proves that the last line is ended. Codes 0x00
    // to 0x5C make 93 lines.
    EXPECT_EQ(lines, static_cast<size_t>(CharTableSize));
    EXPECT_EQ(table.find('\r'), std::string::npos);
}

// The lines (and whether each is a warning) of a file's problems, and the
// first message that holds `part`, for the cases below.
std::vector<int32_t> ProblemLines(const TableFile& file, bool warnings)
{
    // Keeps the order of file.problems, so a comparison with an ascending list also checks that
    // problems come in line order. A line with two problems of the same kind would show up twice.
    std::vector<int32_t> lines;
    for (const FileProblem& problem : file.problems)
        if (problem.warning == warnings)
            lines.push_back(problem.line);
    return lines;
}

// All problems as one string, a line for each. Tests compare it with "" to ask for a file with
// neither errors nor warnings, and print it on failure so that the unexpected problem can be read.
std::string Messages(const TableFile& file)
{
    std::string all;
    for (const FileProblem& problem : file.problems)
        all += std::to_string(problem.line) + (problem.warning ? ": warning: " : ": ") + problem.message + "\n";
    return all;
}

// The last entry has no line end and has a space on both sides of its letter, so it covers both
// the end of the file and the keeping of spaces. The line of three spaces must count as blank and
// not as a line without '='.
TEST_F(TableFileTest, ReadsEntriesAsTheFieldWritesThem)
{
    // A byte order mark, CRLF, comments and blank lines, hex digits in either
    // case, spaces kept, a text holding '=', multi-letter entries.
    const TableFile file = ReadTableFile("\xEF\xBB\xBF# Spanish\r\n"
                                         "\r\n"
                                         "0000= \r\n"
                                         "1900=A\r\n"
                                         "1700==\r\n"
                                         "5a00=qu\r\n"
                                         "5B00=nte\r\n"
                                         "5000=\xC3\xB1\r\n"
                                         "   \r\n"
                                         "5C00=de \r\n"
                                         "3500= y ");
    EXPECT_EQ(Messages(file), "");
    struct {
        // The unit's value, not its HEX as written. "5000=" must be found at 0x0050 and not at
        // 0x5000, which would be the result of reading the four digits as one big number.
        uint16_t unit;
        const char* text; // nullptr: no entry
    } cases[] = {
        {0x00, " "}, {0x19, "A"}, {0x17, "="}, {0x5A, "qu"}, {0x5B, "nte"}, {0x50, "\xC3\xB1"},
        {0x5C, "de "}, {0x35, " y "}, {0x01, nullptr}, {0x5D, nullptr}, {0x0050, "\xC3\xB1"}, {0x5000, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        const std::string* text = file.table.TextOf(c.unit);
        if (c.text == nullptr)
            EXPECT_EQ(text, nullptr);
        else
            EXPECT_EQ(text != nullptr ? *text : "(none)", c.text);
    }
    // The space code is found from the entry whose text is one space, here 0000. Entries such as
    // "de " that merely hold a space must not be taken for it.
    EXPECT_EQ(file.table.SpaceCode(), 0);
}

TEST_F(TableFileTest, EveryErrorIsListedWithItsLine)
{
    struct {
        const char* line;
        const char* message; // part of the message
        const char* why;
    } cases[] = {
        {"1900", "no '='", "a line without '='"},
        {"190=A", "'190' is not four hex digits", "three digits"},
        {"19000=A", "not four hex digits", "five digits"},
        {"19G0=A", "not four hex digits", "not hex"},
        {"=A", "'' is not four hex digits", "no HEX at all"},
        {"5D00=A", "5D00 is not a character unit: character units are 0000 to 5C00", "the first code past the table"},
        {"0019=A", "not a character unit", "the bytes the wrong way round: unit 0x1900"},
        {"FF00=A", "not a character unit", "a control unit"},
        {"2000=", "the text after '=' is empty", "an empty TEXT"},
        {"2000=<b>", "holds '<' or '>'", "a tag-like TEXT"},
        {"2000=a>", "holds '<' or '>'", "a lone '>'"},
        {"2000=\xC3", "invalid UTF-8", "a cut two-byte character"},
        {"2000=\xE9t\xE9", "invalid UTF-8", "Latin-1 bytes"},
        {"1900=B", "code 1900 was already given on line 1", "a code given twice"},
    };
    std::string text = "1900=A\n";
    std::vector<int32_t> lines;
    for (size_t i = 0; i < std::size(cases); ++i) {
        text += std::string(cases[i].line) + "\n";
        lines.push_back(static_cast<int32_t>(i + 2));
    }
    const TableFile file = ReadTableFile(text);
    EXPECT_TRUE(file.HasErrors());
    // An assertion that stops the test, because the loop below indexes file.problems by case
    // number and would run past the end if there were fewer errors.
    ASSERT_EQ(ProblemLines(file, false), lines) << Messages(file);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].why);
        EXPECT_NE(file.problems[i].message.find(cases[i].message), std::string::npos) << file.problems[i].message;
    }
    EXPECT_EQ(*file.table.TextOf(0x19), "A") << "the first entry of a code stays";
}

TEST_F(TableFileTest, LfCrlfAndCrAloneEachEndALine)
{
    // The same four lines, the third at fault, with each kind of line end
    // and with all three mixed: the same entries, the error on line 3.
    const struct {
        const char* text;
        const char* why;
    } cases[] = {
        {"1900=A\n2000=B\n5D00=C\n2100=D\n", "LF"},
        {"1900=A\r\n2000=B\r\n5D00=C\r\n2100=D\r\n", "CRLF"},
        {"1900=A\r2000=B\r5D00=C\r2100=D\r", "CR alone, as old Mac editors save"},
        {"1900=A\r2000=B\r\n5D00=C\n2100=D", "mixed, no line end at the end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const TableFile file = ReadTableFile(c.text);
        EXPECT_EQ(ProblemLines(file, false), (std::vector<int32_t>{3})) << Messages(file);
        // The entries around the faulty line must all be there: an error drops its own line and
        // reading goes on with the next.
        for (const auto& [unit, text] : {std::pair<uint16_t, const char*>{0x19, "A"}, {0x20, "B"}, {0x21, "D"}}) {
            const std::string* got = file.table.TextOf(unit);
            EXPECT_EQ(got != nullptr ? *got : "(none)", text) << unit;
        }
    }
    // A CR inside what was one line now ends it: the rest is a line of its own.
    const TableFile split = ReadTableFile("1900=A\rB\n");
    EXPECT_EQ(ProblemLines(split, false), (std::vector<int32_t>{2})) << Messages(split);
    EXPECT_EQ(*split.table.TextOf(0x19), "A");
}

TEST_F(TableFileTest, AControlCharacterInATextIsAnErrorNamingIt)
{
    const struct {
        std::string text;
        // The position counts characters, not bytes: in the second case the accented letter takes
        // two bytes, yet DEL is still character 2. The third literal is split after \x9B because
        // the digit 2 would otherwise be read as part of the hex escape.
        const char* named;
    } cases[] = {
        {"x\ty", "character 2 is U+0009 (TAB)"},
        {"\xC3\xA9\x7F", "character 2 is U+007F (DEL)"},
        {"a\xC2\x9B" "2J", "character 2 is U+009B (a C1 control)"},
        {"\xC2\x85", "character 1 is U+0085 (a C1 control)"},
    };
    // A good first line puts case i on line i + 2. All cases use code 5000, and since each is
    // refused, none is reported as a repeat of an earlier one.
    std::string text = "0000= \n";
    for (const auto& c : cases)
        text += "5000=" + c.text + "\n";
    const TableFile file = ReadTableFile(text);
    ASSERT_EQ(file.problems.size(), std::size(cases)) << Messages(file);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].named);
        EXPECT_EQ(file.problems[i].line, static_cast<int32_t>(i + 2));
        EXPECT_FALSE(file.problems[i].warning);
        EXPECT_NE(file.problems[i].message.find(cases[i].named), std::string::npos) << file.problems[i].message;
        // The length 4 is needed: without it the string would end at its leading NUL and the
        // search would look for nothing. Messages may be printed to a terminal, where a raw escape
        // or bell would act instead of being shown.
        EXPECT_EQ(file.problems[i].message.find_first_of(std::string("\0\x1b\x07\x7f", 4)), std::string::npos)
            << "the message itself holds no control character";
    }
    EXPECT_EQ(file.table.TextOf(0x50), nullptr);
    // Printable characters past ASCII are letters, not controls.
    EXPECT_FALSE(ReadTableFile("5000=\xC2\xA0\xC3\xBF\xE2\x82\xAC\n").HasErrors()) << "U+00A0, U+00FF, U+20AC";
}

// A file holding a C0 control other than tab, CR and LF is no text file
// (/proc/self/environ, an image): one error on the byte's line, quoting none of it.
TEST_F(TableFileTest, AFileHoldingControlBytesIsNoTextFile)
{
    const struct {
        std::string text;
        int32_t line;
        const char* byte;
    } cases[] = {
        {std::string("5000=a\0b\n", 9), 1, "0x00"},
        {"0000= \n5000=\x1b[31m\n", 2, "0x1B"},
        {"0000= \r\n\r5000=bell\x07\n", 3, "0x07"},
        {std::string("SECRET=hunter2\0HOME=/home/x\0", 29), 1, "0x00"},
        {"\xEF\xBB\xBF\n\n\x01", 3, "0x01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.byte);
        const TableFile file = ReadTableFile(c.text);
        // The whole file is refused with a single error, not one for each line that also fails to
        // parse.
        ASSERT_EQ(file.problems.size(), 1u) << Messages(file);
        EXPECT_FALSE(file.problems[0].warning);
        EXPECT_EQ(file.problems[0].line, c.line);
        const std::string& message = file.problems[0].message;
        EXPECT_NE(message.find(std::string("byte ") + c.byte), std::string::npos) << message;
        EXPECT_NE(message.find("not a text file"), std::string::npos) << message;
        // Pieces of the cases' own text. None may appear in the message, so that pointing the
        // reader at a wrong file does not spill its contents.
        for (const char* quoted : {"hunter2", "HOME", "bell", "31m"})
            EXPECT_EQ(message.find(quoted), std::string::npos) << message;
        EXPECT_EQ(file.table.TextOf(0x50), nullptr);
    }
    // Tab, CR and LF are a text file's own.
    EXPECT_FALSE(ReadTableFile("# a\tnote\r\n5000=a\r5100=b\n").HasErrors());
}

TEST_F(TableFileTest, ATextIsAtMostSixtyFourCharacters)
{
    const std::string e64(64, 'e');
    // Each round adds a plain e and the combining acute accent U+0301, three bytes in all. The
    // string is thus 192 bytes and 128 code points, but 64 characters once composed, which just
    // fits the limit.
    std::string accented; // 64 characters in NFC, 128 as saved decomposed
    for (int i = 0; i < 64; ++i)
        accented += "e\xCC\x81";
    const struct {
        std::string text;
        bool taken;
        const char* why;
    } cases[] = {
        {e64, true, "64 letters"},
        {e64 + "e", false, "65 letters"},
        {std::string(20000, 'x'), false, "20 KB"},
        {accented, true, "64 accented letters saved decomposed: counted in NFC"},
        {std::string(64 * 2, '\xC3').replace(1, 1, "\xA9"), false, "not UTF-8 is another error"},
    };
    // Each case is checked twice: for an error and for an entry. A text over the limit must be
    // left out whole, not cut to 64 characters and kept.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const TableFile file = ReadTableFile("5000=" + c.text + "\n");
        EXPECT_EQ(file.HasErrors(), !c.taken) << Messages(file);
        EXPECT_EQ(file.table.TextOf(0x50) != nullptr, c.taken);
    }
    const TableFile file = ReadTableFile("5000=" + e64 + "e\n");
    ASSERT_EQ(file.problems.size(), 1u);
    EXPECT_NE(file.problems[0].message.find("is 65 characters; a code's text is at most 64"), std::string::npos)
        << file.problems[0].message;
    EXPECT_LT(file.problems[0].message.size(), 200u) << "the text is shown cut";
}

TEST_F(TableFileTest, AUtf16FileIsOneErrorSayingSo)
{
    // The first two cases start with a byte order mark; the last two have none and must be
    // recognised by where their zero bytes fall. The literals are split because "\0" followed by
    // the digit 0 would be read as one longer octal escape. The length is given since the text is
    // full of NULs.
    const struct {
        std::string text;
        const char* order;
    } cases[] = {
        {std::string("\xFF\xFE" "0\0" "0\0" "0\0" "0\0" "=\0" " \0", 14), "little"},
        {std::string("\xFE\xFF\0" "0\0" "0\0" "0\0" "0\0" "=\0" " ", 14), "big"},
        {std::string("0\0" "0\0" "0\0" "0\0" "=\0" " \0\n\0", 14), "little"},
        {std::string("\0" "0\0" "0\0" "0\0" "0\0" "=\0" " \0\n", 14), "big"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        const TableFile file = ReadTableFile(c.text);
        // These files hold zero bytes too, so the UTF-16 check has to win over the one for control
        // bytes. Otherwise the reader would hear "not a text file" and not how to save it.
        ASSERT_EQ(file.problems.size(), 1u) << Messages(file);
        EXPECT_EQ(file.problems[0].line, 1);
        EXPECT_NE(file.problems[0].message.find(std::string("UTF-16 (") + c.order + "-endian); save it as UTF-8"),
                  std::string::npos) << file.problems[0].message;
    }
}

TEST_F(TableFileTest, LinesOfOtherKindsAreWarnedAboutAndLeftOut)
{
    const TableFile file = ReadTableFile("*FF00\n/FF01\n\\FF02\n$FE00=<pause>\n!FD00=[color],1\n@Main\n"
                                         "(8000h)Chapter one\n1900=A\n2000=A\n2100=\xCC\x81\n");
    EXPECT_FALSE(file.HasErrors()) << Messages(file);
    EXPECT_EQ(ProblemLines(file, true), (std::vector<int32_t>{1, 3, 4, 5, 6, 7, 9, 10})) << Messages(file);
    EXPECT_NE(file.problems[7].message.find("starts with a combining mark"), std::string::npos)
        << "a lone accent would join the letter before it";
    EXPECT_NE(file.problems[0].message.find("newline marker"), std::string::npos);
    EXPECT_NE(file.problems[1].message.find("end token"), std::string::npos) << "\\HEX is still not read";
    // The bytes FF 01, low one first, make the unit 0x01FF.
    EXPECT_EQ(file.endUnits, (std::vector<uint16_t>{0x01FF})) << "/HEX is an end unit";
    EXPECT_NE(file.problems[6].message.find("the text 'A' is code 1900's too (line 8); encoding takes 1900"),
              std::string::npos) << file.problems[6].message;
    EXPECT_EQ(*file.table.TextOf(0x20), "A") << "a shared text still decodes";
    std::vector<uint16_t> units;
    std::vector<TextProblem> problems;
    ASSERT_TRUE(TextToUnits(file.table, "AA", &units, &problems));
    EXPECT_EQ(units, (std::vector<uint16_t>{0x19, 0x19})) << "encoding takes the entry that comes first";
}

// The units that end a message: any number of /HEX lines, with or without a
// name after '=', each unit once, in file order; a unit that is a character
// (it would end a message inside its text) or HEX that is no unit is an error.
TEST_F(TableFileTest, SlashLinesGiveTheUnitsThatEndAMessage)
{
    // /5D00 is unit 0x005D, one past the last character code 0x5C, and so the lowest unit that may
    // end a message. The name in "/00FF=[end]" is accepted and does not change the unit.
    const TableFile fine = ReadTableFile("0000= \n/FFFF\n/00FF=[end]\n/FFFF\n/5D00\n");
    EXPECT_TRUE(fine.problems.empty()) << Messages(fine);
    EXPECT_EQ(fine.endUnits, (std::vector<uint16_t>{0xFFFF, 0xFF00, 0x005D}))
        << "HEX is the unit's bytes in file order; a repeated unit is kept once";

    const TableFile bad = ReadTableFile("/FFF\n/1900\n/5C00=x\n/FFFF\n");
    EXPECT_EQ(ProblemLines(bad, false), (std::vector<int32_t>{1, 2, 3})) << Messages(bad);
    EXPECT_NE(bad.problems[0].message.find("is not four hex digits"), std::string::npos);
    EXPECT_NE(bad.problems[1].message.find("/1900 is a character unit"), std::string::npos);
    EXPECT_NE(bad.problems[2].message.find("/5C00 is a character unit"), std::string::npos)
        << "the last character code cannot end a message either";
    // The three faulty lines add nothing to the list, and the good line after them is still read.
    EXPECT_EQ(bad.endUnits, (std::vector<uint16_t>{0xFFFF}));
    EXPECT_TRUE(ReadTableFile(WriteTableFile()).endUnits.empty()) << "the game's own table names no end unit";
}

// TableHex writes what a slash line reads back: the unit's bytes, low one first.
TEST_F(TableFileTest, TableHexIsTheUnitsBytesInFileOrder)
{
    EXPECT_EQ(TableHex(0x005C), "5C00");
    EXPECT_EQ(TableHex(0xFF00), "00FF");
    EXPECT_EQ(TableHex(0xABCD), "CDAB");
    // None of these is a character unit, as a slash line for one would be refused. 0x805D and
    // 0x1234 have two different bytes, so a swap on either side alone would show.
    for (uint16_t unit : {0xFFFF, 0xFF00, 0x805D, 0x1234}) {
        const TableFile file = ReadTableFile("/" + TableHex(unit) + "\n");
        EXPECT_EQ(file.endUnits, (std::vector<uint16_t>{unit})) << TableHex(unit);
    }
}

TEST_F(TableFileTest, TheGameTableReadsBackAsTheGameTable)
{
    const TableFile file = ReadTableFile(WriteTableFile());
    EXPECT_EQ(Messages(file), "");
    // Compares with the table built into the game code, not with the written text, so a mistake
    // made alike in writing and reading cannot cancel out.
    for (uint16_t code = 0; code < CharTableSize; ++code)
        EXPECT_EQ(*file.table.TextOf(code), *TextTable::Game().TextOf(code)) << code;
}

// libmgba's table decoder, an independent reader of table files, decoding
// image bytes with our file.
class MgbaDecoder {
public:
    // The VFile reads straight from table's memory. It is closed before the constructor returns,
    // so callers may pass a temporary string. The last argument, false, asks for no reverse table,
    // as only decoding is needed. A failure is not reported here: callers check loaded() before
    // they decode.
    explicit MgbaDecoder(const std::string& table)
    {
        VFile* file = VFileFromConstMemory(table.data(), table.size());
        loaded_ = file != nullptr && TextCodecLoadTBL(&codec_, file, false);
        if (file != nullptr)
            file->close(file);
    }
    ~MgbaDecoder()
    {
        // The codec is released only if it was loaded; after a failed load there is nothing here
        // to free.
        if (loaded_)
            TextCodecDeinit(&codec_);
    }
    // Copying is ruled out because two objects would hold the same codec data and both would free
    // it.
    MgbaDecoder(const MgbaDecoder&) = delete;
    MgbaDecoder& operator=(const MgbaDecoder&) = delete;

    bool loaded() const { return loaded_; }

    // Feeds the bytes one at a time, as libmgba matches codes byte by byte and a unit takes two. A
    // fresh iterator for each call lets one decoder be used again. Call it only when loaded() is
    // true.
    std::string Decode(const uint8_t* bytes, size_t count)
    {
        TextCodecIterator iterator;
        TextCodecStartDecode(&codec_, &iterator);
        std::string text;
        uint8_t output[16];
        for (size_t i = 0; i < count; ++i) {
            const ssize_t got = TextCodecAdvance(&iterator, bytes[i], output, sizeof output);
            // A result of zero or less means that this byte completed no text, for example the
            // first byte of a unit, so there is nothing to append.
            if (got > 0)
                text.append(reinterpret_cast<const char*>(output), static_cast<size_t>(got));
        }
        // Hands out what the decoder still holds after the last byte. Without this the end of the
        // text could be lost.
        const ssize_t got = TextCodecFinish(&iterator, output, sizeof output);
        if (got > 0)
            text.append(reinterpret_cast<const char*>(output), static_cast<size_t>(got));
        return text;
    }

private:
    TextCodec codec_{};
    bool loaded_ = false;
};

TEST_F(TableFileTest, MgbaDecodesEveryCodeAsOurText)
{
    MgbaDecoder decoder(WriteTableFile());
    ASSERT_TRUE(decoder.loaded());
    std::vector<uint8_t> bytes;
    std::vector<uint16_t> units;
    for (int code = 0; code < CharTableSize; ++code) {
        bytes.push_back(static_cast<uint8_t>(code));
        // The high byte, zero for all character codes. The pair is written low byte first, as the
        // table's HEX has it.
        bytes.push_back(0);
        units.push_back(static_cast<uint16_t>(code));
    }
    EXPECT_EQ(decoder.Decode(bytes.data(), bytes.size()), UnitsToText(units));
}

TEST_F(TableFileTest, MgbaDecodesDemoScriptLines)
{
    auto reference = std::make_unique<RomImage>();
    auto working = std::make_unique<RomImage>();
    BuildDemoImages(*reference, *working);
    MgbaDecoder decoder(WriteTableFile());
    ASSERT_TRUE(decoder.loaded());

    // The script's strings follow each other from the first page offset,
    // control units between them; line 3 of the working image holds accents.
    struct {
        const RomImage* image;
        int line;
        std::string expected;
    } cases[] = {
        {reference.get(), 0, DemoLineTextUtf8(0)},
        {reference.get(), 5, DemoLineTextUtf8(5)},
        {working.get(), 3, DemoLineTranslationUtf8(3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        int32_t start = FirstPageOffset;
        for (int line = 0; line < c.line; ++line)
            start = SkipControlUnits(*c.image, FindStringEnd(*c.image, start));
        const int32_t end = FindStringEnd(*c.image, start);
        ASSERT_GT(end, start);
        // The end is exclusive and lies before the control units, for which the table has no
        // entry, so the decoder sees characters only.
        EXPECT_EQ(decoder.Decode(c.image->bytes + start, static_cast<size_t>(end - start)), c.expected);
    }
}

// A Spanish working table as a translator writes one: the game's table with
// the accents French needs redrawn as Spanish letters and marks, and codes
// of several letters.
std::string SpanishTable()
{
    std::string table;
    // Starts from the game's table so that codes not listed below, such as 0x55 and 0x58, keep
    // their text and the result still has an entry for every code.
    const TableFile game = ReadTableFile(WriteTableFile());
    const struct {
        uint16_t code;
        const char* text;
    } remapped[] = {
        {0x50, "\xC3\xB1"}, {0x51, "\xC3\xA1"}, {0x52, "\xC3\xAD"}, {0x53, "\xC3\xB3"}, {0x54, "\xC3\xBA"},
        {0x56, "\xC2\xBF"}, {0x57, "\xC2\xA1"}, {0x59, "qu"}, {0x5A, "en"}, {0x5B, "nte"}, {0x5C, "de "},
    };
    for (uint16_t code = 0; code < CharTableSize; ++code) {
        std::string text = *game.table.TextOf(code);
        for (const auto& entry : remapped)
            if (entry.code == code)
                text = entry.text;
        char hex[8];
        // Writes the code's low byte and a fixed 00 for the high one: code 0x50 gives "5000=". Two
        // digits are enough since codes end at 0x5C, and the five characters and the ending NUL
        // fit in the eight-byte buffer.
        std::snprintf(hex, sizeof hex, "%02X00=", static_cast<unsigned>(code));
        table += hex + text + "\n";
    }
    return table;
}

TEST_F(TableFileTest, MgbaDecodesMultiLetterEntriesAsWeDo)
{
    const std::string text = SpanishTable();
    const TableFile file = ReadTableFile(text);
    ASSERT_FALSE(file.HasErrors());
    MgbaDecoder decoder(text);
    ASSERT_TRUE(decoder.loaded());
    // Every code once, then the codes of several letters between others, so
    // that a decoder that ran entries together would show.
    std::vector<uint16_t> units;
    for (uint16_t code = 0; code < CharTableSize; ++code)
        units.push_back(code);
    for (uint16_t code : {0x59, 0x5A, 0x5B, 0x5C, 0x5B, 0x00, 0x50, 0x59, 0x35})
        units.push_back(code);
    std::vector<uint8_t> bytes;
    for (uint16_t unit : units)
        Append16LE(bytes, unit);
    const std::string ours = UnitsToText(file.table, units);
    EXPECT_EQ(decoder.Decode(bytes.data(), bytes.size()), ours);
    // The second list decodes as qu, en, nte, "de ", nte, a space, the n with tilde, qu and a,
    // which joined give this text. Comparing with a fixed string catches a mistake that both
    // decoders might share.
    EXPECT_NE(ours.find("quenntede nte \xC3\xB1qua"), std::string::npos) << ours;

    // And what our encoder makes of Spanish text, mgba reads back as that text.
    const std::string spanish = "\xC2\xBF" "Qui\xC3\xA9n quiere que la gente venga ma\xC3\xB1" "ana?";
    std::vector<uint16_t> encoded;
    std::vector<TextProblem> problems;
    ASSERT_TRUE(TextToUnits(file.table, spanish, &encoded, &problems));
    bytes.clear();
    for (uint16_t unit : encoded)
        Append16LE(bytes, unit);
    EXPECT_EQ(decoder.Decode(bytes.data(), bytes.size()), spanish);
    // The sentence is 43 bytes but 40 characters, as three of them take two bytes each. One unit
    // per character would give 40, so fewer than 43 - 3 proves that some codes stood for several
    // letters.
    EXPECT_LT(encoded.size(), std::string_view(spanish).size() - 3) << "the multi-letter codes are used";
}

} // namespace
