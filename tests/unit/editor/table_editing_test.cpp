#include "editor/table_editing.h"

#include "editor/modify_text.h"
#include "rom/byte_order.h"
#include "rom/char_table.h"
#include "tests/unit/support/test_support.h"
#include "translation/table_file.h"

#include <string>
#include <vector>

namespace {

using testing_support::PutUnit;
using testing_support::UnitAt;

// A Portuguese table over the game's: ã õ Ç in place of three French
// letters, "nte" in one code, and code 91 (û) given up, so it reads <005B>.
TextTable PortugueseTable()
{
    std::string text = WriteTableFile();
    const std::pair<const char*, const char*> changes[] = {
        {"5000=\xC2\xB0\n", "5000=\xC3\xA3\n"},  // ° becomes ã
        {"5100=\xC3\xA0\n", "5100=\xC3\xB5\n"},  // à becomes õ
        {"5200=\xC3\xA2\n", "5200=\xC3\x87\n"},  // â becomes Ç
        {"5B00=\xC3\xBB\n", ""},                  // û has no entry
        {"5C00=\xC3\xA6\n", "5C00=nte\n"},       // æ becomes a group
    };
    for (const auto& [from, to] : changes) {
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        text.replace(at, std::string(from).size(), to);
    }
    TableFile file = ReadTableFile(text);
    EXPECT_FALSE(file.HasErrors());
    return std::move(file.table);
}

constexpr uint16_t A_TILDE = 80, O_TILDE = 81, C_CEDILLA = 82, NTE = 92, NO_ENTRY = 91;

uint16_t Game(char c)
{
    return TextToRomCode(static_cast<uint8_t>(c));
}

std::vector<uint16_t> PatternUnits(const SearchPattern& pattern)
{
    std::vector<uint16_t> units;
    for (int32_t i = 0; i < pattern.length; ++i)
        units.push_back(Load16LE(pattern.bytes + 2 * i));
    return units;
}

class TableEditingTest : public testing_support::ImagePairTest {
protected:
    // Units from `offset`, then a control unit; the string's extent.
    ScriptStringExtent PutUnits(int32_t offset, const std::vector<uint16_t>& units)
    {
        for (size_t i = 0; i < units.size(); ++i)
            PutUnit(working_, offset + 2 * static_cast<int32_t>(i), units[i]);
        PutUnit(working_, offset + 2 * static_cast<int32_t>(units.size()), 0xFF00);
        return {offset, static_cast<int32_t>(units.size())};
    }

    std::vector<uint16_t> UnitsOf(const ScriptStringExtent& string) const
    {
        std::vector<uint16_t> units;
        for (int32_t i = 0; i < string.length; ++i)
            units.push_back(UnitAt(working_, string.offset + 2 * i));
        return units;
    }

    const TextTable table_ = PortugueseTable();
};

// The search is the text in the table's fewest codes: a group where it fits,
// a letter the game lacks by its new code, a token by its unit; a letter
// without an entry or a token that no string holds is refused by name.
TEST_F(TableEditingTest, SearchIsTheTextInTheFewestCodes)
{
    struct {
        const char* text;
        std::vector<uint16_t> units;
        const char* refusal; // empty: searched for
    } cases[] = {
        {"N\xC3\xA3o", {Game('N'), A_TILDE, Game('o')}, ""},
        {"Na\xCC\x83o", {Game('N'), A_TILDE, Game('o')}, ""}, // decomposed, put in NFC
        {"frente", {Game('f'), Game('r'), Game('e'), NTE}, ""},
        {"\xC3\x87<005B>", {C_CEDILLA, NO_ENTRY}, ""},
        {"", {}, ""},
        {"a\xC3\xBB", {}, "Character 2: '\xC3\xBB' (U+00FB) has no table entry in pt.tbl."},
        {"\xC3\x91o K", {}, "Character 1: '\xC3\x91' (U+00D1) has no table entry\nCharacter 4: 'K' (U+004B)"},
        {"x<FF00>", {}, "<FF00> is no character code"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SearchPattern pattern = {};
        std::string refusal;
        const bool searched = TableSearchPattern(table_, "pt.tbl", c.text, 79, &pattern, &refusal);
        EXPECT_EQ(searched, *c.refusal == '\0');
        if (searched) {
            EXPECT_EQ(PatternUnits(pattern), c.units);
        } else {
            EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
        }
    }
}

// As the find box: the first codes are searched for, and the search finds
// the string written in those codes, as the console's find does.
TEST_F(TableEditingTest, SearchTakesTheFirstCodesAndFindsTheStringWrittenSo)
{
    SearchPattern pattern = {};
    std::string refusal;
    ASSERT_TRUE(TableSearchPattern(table_, "pt.tbl", std::string(100, 'a') + "nte", 79, &pattern, &refusal));
    EXPECT_EQ(pattern.length, 79);

    const ScriptStringExtent grouped = PutUnits(0x100, {Game('A'), Game('f'), Game('r'), Game('e'), NTE});
    PutUnits(0x200, {Game('f'), Game('r'), Game('e'), Game('n'), Game('t'), Game('e')});
    ASSERT_TRUE(TableSearchPattern(table_, "pt.tbl", "frente", 79, &pattern, &refusal));
    EXPECT_EQ(FindPattern(working_, 0, pattern), grouped.offset + 2);
    EXPECT_EQ(FindPattern(working_, grouped.offset + 4, pattern), NoMatch)
        << "the letters one by one are other codes than the search's";
}

// A found string through the table: its letters, a group whole, a code the
// table lacks as its token, then the end marker; a string longer than the
// box shows has none.
TEST_F(TableEditingTest, FoundStringsShowThroughTheTable)
{
    const ScriptStringExtent string =
        PutUnits(0x100, {Game('N'), A_TILDE, Game('o'), 0, Game('f'), Game('r'), Game('e'), NTE, NO_ENTRY});
    EXPECT_EQ(TableModifyText(working_, string, table_), "N\xC3\xA3o frente<005B>\xC2\xAC");

    const ScriptStringExtent longString = {0x1000, MaxEditedLength + 1};
    for (int32_t i = 0; i <= MaxEditedLength; ++i)
        PutUnit(working_, longString.offset + 2 * i, O_TILDE);
    const std::string shown = TableModifyText(working_, longString, table_);
    EXPECT_EQ(shown.size(), 2u * MaxEditedLength) << "õ takes two bytes, and no marker follows";
    EXPECT_EQ(shown.substr(shown.size() - 2), "\xC3\xB5");
}

// Replace String through the table writes the fewest codes and the table's
// space after them, or, refused, nothing at all.
TEST_F(TableEditingTest, ReplaceWritesTheFewestCodesOrNothing)
{
    const std::vector<uint16_t> before = {Game('S'), Game('i'), Game('m'), 0, Game('p'), Game('o'),
                                          Game('r'), 0, Game('f'), Game('a'), Game('v')};
    const auto sp = Game(' ');
    struct {
        const char* text;
        std::vector<uint16_t> written; // empty: refused
        const char* refusal;
    } cases[] = {
        {"N\xC3\xA3o, valeu\xC2\xAC",
         {Game('N'), A_TILDE, Game('o'), Game(','), sp, Game('v'), Game('a'), Game('l'), Game('e'), Game('u'), sp},
         ""},
        {"Frente", {Game('F'), Game('r'), Game('e'), NTE, sp, sp, sp, sp, sp, sp, sp}, ""},
        {"", std::vector<uint16_t>(11, sp), ""},
        {"Sim, obrigad", {}, "\"Sim, obrigad\" takes 12 codes, and the string holds 11."},
        {"Contentes<005B>  \xC2\xAC", {Game('C'), Game('o'), NTE, NTE, Game('s'), NO_ENTRY, sp, sp, sp, sp, sp},
         ""}, // each "nte" one code; the spaces before the marker are padding
        {"Sim, por favor", {}, "takes 14 codes"},
        {"O K", {}, "Character 3: 'K' (U+004B) has no table entry in pt.tbl."},
        {"\xC3\xA3\xC2\xAC\xC3\xA3", {}, "Character 2: '\xC2\xAC' (U+00AC) has no table entry"},
        {"ab<FF00>", {}, "<FF00> is no character code"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ScriptStringExtent string = PutUnits(0x100, before);
        std::string refusal;
        const bool written = ReplaceStringThroughTable(working_, string, table_, "pt.tbl", c.text, &refusal);
        EXPECT_EQ(written, !c.written.empty());
        EXPECT_EQ(UnitsOf(string), written ? c.written : before);
        if (!written) {
            EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
        }
        EXPECT_EQ(UnitAt(working_, 0x100 + 2 * 11), 0xFF00) << "the control unit after the string";
    }
}

// The list offers the letters the table adds to the game's: one-letter
// entries the game has no code for, in code order, each once.
TEST_F(TableEditingTest, TheListOffersTheLettersTheTableAdds)
{
    EXPECT_EQ(LettersBeyondTheGame(table_), (std::vector<std::string>{"\xC3\xA3", "\xC3\xB5", "\xC3\x87"}));
    EXPECT_TRUE(LettersBeyondTheGame(TextTable::Game()).empty());

    TextTable twice;
    twice.Add(3, "K");
    twice.Add(5, "a\xCC\x83"); // ã decomposed: one letter once in NFC
    twice.Add(7, "\xC3\xA3");
    twice.Add(9, "e");         // the game has it
    twice.Add(11, "Kw");       // a group
    EXPECT_EQ(LettersBeyondTheGame(twice), (std::vector<std::string>{"K", "\xC3\xA3"}));
}

} // namespace
