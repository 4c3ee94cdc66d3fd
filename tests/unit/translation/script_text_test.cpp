/*
 * Checks the conversion between 16-bit units and UTF-8 text in both directions, first with the
 * default table and then with small tables whose entries may hold several letters. Most tests walk
 * an array of cases, each traced by its reason or text, and compare the units, the problem columns
 * or the messages. With multi-letter entries the encoder is held to the fewest codes and, on a
 * tie, to the longest entry from the left, which one test compares with a full enumeration. The
 * pseudo-random inputs start from fixed seeds, so a failure repeats on the next run.
 */
#include "translation/script_text.h"

#include "rom/char_table.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class ScriptTextTest : public ::testing::Test {};

TEST_F(ScriptTextTest, UnitsBecomeTableCharactersOrTokens)
{
    // A unit without a character is written as four upper-case hex digits in angle brackets: 93 is
    // 0x5D, hence <005D>.
    struct {
        std::vector<uint16_t> units;
        const char* text;
        const char* why;
    } cases[] = {
        {{}, "", "no units"},
        {{0}, " ", "the space is code 0"},
        {{25, 53, 11}, "Aa0", "letters and digits"},
        {{80, 81, 92}, "\xC2\xB0\xC3\xA0\xC3\xA6", "Windows-1252 bytes above 0x7F become two-byte UTF-8"},
        {{92, 93}, "\xC3\xA6<005D>", "93 is the first code without a character"},
        {{0xFF00, 0x0100}, "<FF00><0100>", "control units in upper-case hex"},
        {{0x005D, 0xABCD, 3}, "<005D><ABCD>'", "tokens between characters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(UnitsToText(c.units), c.text);
    }
}

TEST_F(ScriptTextTest, EveryUnitValueReadsBackFromItsText)
{
    std::vector<uint16_t> units;
    // The counter is 32 bits wide because a uint16_t would wrap from 0xFFFF to 0 and the loop
    // would never end.
    for (uint32_t value = 0; value <= 0xFFFF; ++value)
        units.push_back(static_cast<uint16_t>(value));
    std::vector<uint16_t> back;
    std::vector<TextProblem> problems;
    // All units go through one text, so the borders between neighbours are tested too: 92 and 93
    // become a letter directly followed by <005D>. The default table has no entry for '<', so a
    // token cannot be mistaken for characters.
    ASSERT_TRUE(TextToUnits(UnitsToText(units), &back, &problems));
    EXPECT_EQ(back, units);
}

TEST_F(ScriptTextTest, TextReadsAsUnitsWithATokenCountingOne)
{
    // Hex 19 is 25, the code of 'A', so <0019> and "A" read as the same unit. The literal with the
    // cedilla is split before its last letter because a hex escape takes in every hex digit that
    // follows, and \xA7a would be a single escape.
    struct {
        const char* text;
        std::vector<uint16_t> units;
    } cases[] = {
        {"L'a", {35, 3, 53}},
        {"<ff00>a", {0xFF00, 53}}, // lower-case hex digits read too
        {"<0019>", {25}},          // a token of a character unit is that unit
        {"\xC3\xA6 ", {92, 0}},
        // Decomposed letters, as some editors save them, compose first.
        {"e\xCC\x81t\xC3\xA9", {85, 72, 85}}, // e + U+0301 is é, like the é after it
        {"c\xCC\xA7" "a", {83, 53}},           // c + cedilla is ç
        {"a\xCC\x80<0100>", {81, 0x0100}},      // à, then a token
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<uint16_t> units;
        std::vector<TextProblem> problems;
        EXPECT_TRUE(TextToUnits(c.text, &units, &problems));
        EXPECT_EQ(units, c.units);
    }
}

TEST_F(ScriptTextTest, CharactersWithoutTableEntryAreNamedWithTheirColumn)
{
    // Columns start at 1. In "<FF0>" the F, F and 0 have entries, so only the brackets at 1 and 5
    // are faults. A mark that composes takes its letter's column, as in E + U+0301 at 1, while one
    // that cannot compose is named at its own, as after q at 2.
    struct {
        const char* text;
        std::vector<int32_t> columns;
        const char* message; // part of the first problem's message
        const char* why;
    } cases[] = {
        {"Kai", {1}, "'K' (U+004B) has no table entry", "the table has no capital K"},
        {"a\xC3\xA9\xC3\xB1", {3}, "U+00F1", "n tilde after a two-byte e acute: columns count characters"},
        {"#x}", {1, 3}, "'#'", "every fault is listed"},
        {"\xE2\x82\xAC", {1}, "U+20AC", "the euro sign is Windows-1252 but not in the table"},
        {"\xF0\x9F\x98\x80", {1}, "U+1F600", "no Windows-1252 byte at all"},
        {"a<", {2}, "'<' starts no unit token", "a lone '<'"},
        {"<FF0>", {1, 5}, "'<'", "three digits, then '>' has no entry either"},
        {"<FF0G>", {1, 6}, "'<'", "not hex"},
        {"<FF00", {1}, "'<'", "no closing '>'"},
        {"\t", {1}, "U+0009", "control characters are named by value"},
        {"a\xFF" "b", {2}, "invalid UTF-8", "bytes that are not UTF-8"},
        {"q\xCC\x81", {2}, "U+0301, a combining mark, composes with nothing before it and has no table entry "
                           "(save the file as Unicode NFC", "no q with acute accent exists"},
        {"\xCC\x88" "a", {1}, "U+0308, a combining mark", "a mark with no letter before it"},
        {"E\xCC\x81", {1}, "'\xC3\x89' (U+00C9) has no table entry", "composed, it is a letter the table lacks"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<uint16_t> units;
        std::vector<TextProblem> problems;
        EXPECT_FALSE(TextToUnits(c.text, &units, &problems));
        std::vector<int32_t> columns;
        for (const TextProblem& problem : problems)
            columns.push_back(problem.column);
        EXPECT_EQ(columns, c.columns);
        // Guards the problems[0] below, which would index an empty list. ASSERT leaves the whole
        // test, so later cases do not run after this failure.
        ASSERT_FALSE(problems.empty());
        EXPECT_NE(problems[0].message.find(c.message), std::string::npos) << problems[0].message;
    }
}

// A table of the given texts for codes 0, 1, 2 ... in order.
TextTable TableOf(std::initializer_list<const char*> texts)
{
    // An entry's code is its position in the list, which is how the expected units in the tests
    // below are to be read. The same text may be added twice: one test passes two spaces and
    // expects both to be accepted. EXPECT is used because ASSERT needs a function that returns
    // void.
    TextTable table;
    uint16_t code = 0;
    for (const char* text : texts)
        EXPECT_TRUE(table.Add(code++, text)) << text;
    return table;
}

// Drops the success flag of TextToUnits, so a caller can look at the units that were produced even
// when there are problems; callers check the problem list instead.
std::vector<uint16_t> Encoded(const TextTable& table, std::string_view text, std::vector<TextProblem>* problems)
{
    std::vector<uint16_t> units;
    TextToUnits(table, text, &units, problems);
    return units;
}

TEST_F(ScriptTextTest, TextTakesTheFewestCodesAndOfEquallyFewTheLongestFirst)
{
    // For the first tie, "abcd" can be ab + cd (4, 5) or abc + d (6, 3). Both take two codes, and
    // abc is the longer first piece, so 6, 3 is expected. Seven letters a with entries of up to
    // three need at least three codes, and the longest-first rule puts the single one last.
    struct {
        std::initializer_list<const char*> table;
        const char* text;
        std::vector<uint16_t> units;
        const char* why;
    } cases[] = {
        // Longest match first would take "en" and then need t, e: 4 codes.
        {{"g", "e", "n", "t", "en", "nte"}, "gente", {0, 1, 5}, "a fit only the fewest codes reach"},
        {{"a", "b", "c", "d", "ab", "bcd"}, "abcd", {0, 5}, "the shorter entry first when it leads to fewer codes"},
        {{"a", "b", "c", "d", "ab", "cd", "abc"}, "abcd", {6, 3}, "a tie: the longest entry that still gives two"},
        {{"a", "b", "c", "ab", "bc"}, "abc", {3, 2}, "a tie at the start: ab, then c"},
        {{"q", "u", "e", "qu", "ue"}, "que", {3, 2}, "qu then e, though u and e pair too"},
        {{"de ", "d", "e", " ", "l"}, "de el", {0, 2, 4}, "an entry ending in a space"},
        {{"a", "aa", "aaa"}, "aaaaaaa", {2, 2, 0}, "runs of one letter: the longest entries first"},
        {{"e", "n", "en"}, "<0050>en<FF00>", {0x50, 2, 0xFF00}, "tokens stay units between entries"},
        {{"\xC3\xB1", "a", "\xC3\xB1" "a"}, "a\xC3\xB1" "a", {1, 2}, "letters of two bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const TextTable table = TableOf(c.table);
        std::vector<TextProblem> problems;
        EXPECT_EQ(Encoded(table, c.text, &problems), c.units);
        EXPECT_TRUE(problems.empty());
        // This holds only for case texts spelled the way the decoder writes them: composed
        // letters, upper-case hex, and tokens only for units without an entry. A case with <ff00>
        // would encode correctly and still fail here.
        EXPECT_EQ(UnitsToText(table, c.units), c.text);
    }
}

TEST_F(ScriptTextTest, CharactersNoEntryCoversAreEachNamedAndCountAsOneCode)
{
    struct {
        std::initializer_list<const char*> table;
        const char* text;
        std::vector<int32_t> columns;
        size_t codes; // units plus problems
        const char* why;
    } cases[] = {
        {{"qu", "a", "e"}, "qaqu", {1}, 3, "q has no entry of its own; qu still encodes"},
        {{"nte", "a"}, "antx", {2, 3, 4}, 4, "letters of an entry that does not match stand alone"},
        {{"en", "e"}, "\xC3\xB1" "en", {1}, 2, "the column counts characters"},
        {{"ab", "c"}, "cab>", {4}, 3, "'>' has no entry"},
        {{"ab"}, "ab<12ab", {3, 4, 5}, 5, "a '<' that starts no token, and the digits after it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<TextProblem> problems;
        const std::vector<uint16_t> units = Encoded(TableOf(c.table), c.text, &problems);
        std::vector<int32_t> columns;
        for (const TextProblem& problem : problems)
            columns.push_back(problem.column);
        EXPECT_EQ(columns, c.columns);
        // A character with a problem must add no unit. "qaqu" gives units for a and qu plus one
        // problem for the lone q, so 3; a placeholder unit for q would make it 4.
        EXPECT_EQ(units.size() + problems.size(), c.codes);
    }
}

TEST_F(ScriptTextTest, AnyUnitsReadBackThroughATableInAsFewCodesOrFewer)
{
    // Units that spell one text in several ways: the decoded text encodes
    // back to itself, never in more codes.
    const TextTable table = TableOf({"e", "n", "t", "en", "nte", "ent", " ", "de ", "d"});
    uint32_t state = 12345;
    for (int round = 0; round < 500; ++round) {
        std::vector<uint16_t> units;
        // Lengths run from 0 to 11, so the empty list is covered as well.
        const int count = round % 12;
        for (int i = 0; i < count; ++i) {
            state = state * 1103515245u + 12345u;
            // Takes the upper half of the state, as the low bits of such a generator repeat after
            // a short period.
            const uint32_t pick = (state >> 16) % 11;
            // Picks 0 to 8 are the nine table codes; 9 and 10 become units without an entry, which
            // the text shows as tokens.
            units.push_back(static_cast<uint16_t>(pick < 9 ? pick : (pick == 9 ? 0x5D : 0xFF00)));
        }
        const std::string text = UnitsToText(table, units);
        std::vector<TextProblem> problems;
        const std::vector<uint16_t> back = Encoded(table, text, &problems);
        SCOPED_TRACE(text);
        EXPECT_TRUE(problems.empty());
        // The units themselves may differ: 0, 1, 2 spell "ent", which encodes as the single code
        // 5. Only the text must be the same, and the count must not grow.
        EXPECT_EQ(UnitsToText(table, back), text);
        EXPECT_LE(back.size(), units.size());
    }
}

// Every way to cut `text` into entries of `texts`, each as the lengths of its
// pieces: the plain enumeration the encoder's choice is checked against.
void EverySegmentation(const std::vector<std::string>& texts, std::string_view text, std::vector<size_t>& pieces,
                       std::vector<std::vector<size_t>>& out)
{
    // Nothing is left to cut, so the pieces collected on the way down cover the whole text and are
    // one result.
    if (text.empty()) {
        out.push_back(pieces);
        return;
    }
    for (const std::string& entry : texts) {
        // substr stops at the end of the text, so an entry longer than the rest just compares
        // unequal. An empty entry would match without using up any text and recurse without end,
        // so the list must hold none.
        if (text.substr(0, entry.size()) != entry)
            continue;
        pieces.push_back(entry.size());
        EverySegmentation(texts, text.substr(entry.size()), pieces, out);
        // One pieces vector serves the whole recursion, so the push is undone before the next
        // entry is tried. With a, b and ab, the text "ab" gives {1, 1} and then {2}.
        pieces.pop_back();
    }
}

TEST_F(ScriptTextTest, TheEncodingIsTheShortestAndOfThoseTheLongestPieceFirstAtEachPlace)
{
    // Small tables over three letters and every text of them up to 8 letters
    // long: the encoder against all segmentations, shortest first, then the
    // one whose pieces are longest from the left.
    uint32_t state = 2024;
    // Returns 0 to below - 1. The state is captured by reference, so one sequence runs through all
    // rounds and a changed draw shifts everything after it.
    auto next = [&state](uint32_t below) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % below;
    };
    for (int round = 0; round < 40; ++round) {
        // The three single letters make every text encodable, so the enumeration below finds at
        // least one segmentation and *best is valid.
        std::vector<std::string> texts = {"a", "b", "c"};
        for (int extra = 0; extra < 5; ++extra) {
            std::string entry;
            // The length is drawn once, in the loop's first clause, and is 2 to 4; the body does
            // the growing.
            for (uint32_t length = 2 + next(3); entry.size() < length;)
                entry += static_cast<char>('a' + next(3));
            // A repeated entry is skipped, so a table has four to eight distinct entries and a
            // piece of text belongs to just one code.
            if (std::find(texts.begin(), texts.end(), entry) == texts.end())
                texts.push_back(entry);
        }
        TextTable table;
        for (size_t code = 0; code < texts.size(); ++code)
            table.Add(static_cast<uint16_t>(code), texts[code]);
        for (int sample = 0; sample < 30; ++sample) {
            std::string text;
            for (uint32_t length = 1 + next(8); text.size() < length;)
                text += static_cast<char>('a' + next(3));
            std::vector<size_t> pieces;
            std::vector<std::vector<size_t>> all;
            EverySegmentation(texts, text, pieces, all);
            // Fewer pieces sort first. On equal counts x > y compares the lengths from the left,
            // so the larger first difference wins: {3, 1} comes before {2, 2}.
            const auto best = std::min_element(all.begin(), all.end(), [](const auto& x, const auto& y) {
                return x.size() != y.size() ? x.size() < y.size() : x > y;
            });
            std::vector<TextProblem> problems;
            const std::vector<uint16_t> units = Encoded(table, text, &problems);
            std::vector<size_t> lengths;
            // Comparing lengths is enough: the text is fixed, so the lengths in order determine
            // the pieces, and distinct entries determine the codes.
            for (uint16_t unit : units)
                lengths.push_back(table.TextOf(unit)->size());
            SCOPED_TRACE(text);
            EXPECT_TRUE(problems.empty());
            EXPECT_EQ(lengths, *best);
        }
    }
}

TEST_F(ScriptTextTest, TheGameTableIsTheDefault)
{
    std::vector<uint16_t> units;
    for (uint16_t code = 0; code < CharTableSize; ++code)
        units.push_back(code);
    EXPECT_EQ(UnitsToText(TextTable::Game(), units), UnitsToText(units));
    // A result of 0 can mean a space at code 0, as here, or no space entry at all, as in the last
    // check.
    EXPECT_EQ(TextTable::Game().SpaceCode(), 0);
    EXPECT_EQ(TableOf({"a", "b", " ", " "}).SpaceCode(), 2) << "the first space entry pads";
    EXPECT_EQ(TableOf({"a"}).SpaceCode(), 0) << "code 0 without a space entry";
}

TEST_F(ScriptTextTest, TableTextsAndTranslationsMeetInNfc)
{
    // A table file saved decomposed: n + U+0303 for ñ, and a two-letter entry.
    TextTable table;
    ASSERT_TRUE(table.Add(0x50, "n\xCC\x83"));
    ASSERT_TRUE(table.Add(0x51, "a\xCC\x81" "b"));
    // The same three characters, composed and then decomposed. Both must give two codes, so
    // composing has to happen to the entries as well as to the searched text.
    for (const char* text : {"\xC3\xB1\xC3\xA1" "b", "n\xCC\x83" "a\xCC\x81" "b"}) {
        SCOPED_TRACE(text);
        std::vector<uint16_t> units;
        std::vector<TextProblem> problems;
        EXPECT_TRUE(TextToUnits(table, text, &units, &problems));
        EXPECT_EQ(units, (std::vector<uint16_t>{0x50, 0x51}));
    }
    // The entry was added as three bytes but decodes to the two bytes of the composed letter.
    EXPECT_EQ(UnitsToText(table, std::vector<uint16_t>{0x50}), "\xC3\xB1");
}

} // namespace
