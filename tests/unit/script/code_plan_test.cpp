#include "script/code_plan.h"

#include "rom/rom_layout.h"
#include "script/translation_import.h"
#include "tests/unit/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using testing_support::ImagePairTest;
using testing_support::PutScriptString;

namespace {

// The game's table with a few codes' entries replaced, as a table file gives them.
TextTable TableWith(const std::vector<std::pair<uint16_t, std::string>>& changed)
{
    TextTable table;
    for (uint16_t code = 0; code < CharTableSize; ++code) {
        std::string text = *TextTable::Game().TextOf(code);
        for (const auto& [at, replaced] : changed)
            if (at == code)
                text = replaced;
        table.Add(code, text);
    }
    return table;
}

std::vector<uint16_t> Codes(std::initializer_list<uint16_t> codes)
{
    return codes;
}

class CodeUsesTest : public ImagePairTest {
protected:
    void SetUp() override
    {
        // "Hi" then "4 \xB0" (the degree sign, code 80) and "ok", each ended by a control unit.
        int32_t at = PutScriptString(working_, FirstPageOffset, "Hi");
        at = PutScriptString(working_, at, "4 \xB0");
        at = PutScriptString(working_, at, "ok");
        std::memset(working_.bytes + at, 0xFF, RomImageSize - at);
        std::memcpy(reference_.bytes, working_.bytes, RomImageSize);
        lines_ = ScriptLines(reference_);
    }

    TranslationEntry Entry(size_t line, const char* translation, bool fuzzy = false)
    {
        TranslationEntry entry;
        entry.offset = lines_[line].offset;
        entry.translation = translation;
        entry.fuzzy = fuzzy;
        return entry;
    }

    std::vector<ScriptLine> lines_;
};

TEST_F(CodeUsesTest, LinesShowTheirTranslationElseTheWorkingText)
{
    const uint16_t degree = 80, k = 63, o = 67, space = 0, H = 32, i = 61;
    struct Case {
        const char* name;
        std::vector<TranslationEntry> entries;
        std::vector<std::pair<uint16_t, int32_t>> uses; // code, uses
        bool degreeSpare;
    } cases[] = {
        {"no translation: the working text", {}, {{degree, 1}, {H, 1}, {k, 1}, {space, 1}}, false},
        {"a translation replaces the degree sign, padded with spaces", {Entry(1, "4")},
         {{degree, 0}, {space, 2}, {H, 1}}, true},
        {"a fuzzy entry is not imported", {Entry(1, "4", true)}, {{degree, 1}}, false},
        {"an empty translation leaves the line", {Entry(1, "")}, {{degree, 1}}, false},
        {"the last entry of a line counts", {Entry(2, "kk"), Entry(2, "oo")}, {{k, 0}, {o, 2}}, false},
        {"a token is its unit", {Entry(0, "<0050>i")}, {{degree, 2}, {i, 1}, {H, 0}}, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const CodeUses uses = CountCodeUses(reference_, working_, lines_, test.entries, TextTable::Game());
        for (const auto& [code, count] : test.uses)
            EXPECT_EQ(uses[code], count) << "code " << code;
        const std::vector<uint16_t> spare = SpareCodes(uses, TextTable::Game());
        EXPECT_EQ(std::count(spare.begin(), spare.end(), degree), test.degreeSpare ? 1 : 0);
        EXPECT_TRUE(std::is_sorted(spare.begin(), spare.end()));
    }
}

TEST_F(CodeUsesTest, ALineNotTranslatedKeepsTheCodesOfBothImages)
{
    // The reference's second line reads "6/\xB0" where the working image
    // still shows "4 \xB0": a translation of it may need 6 and '/', so they
    // are no more spare than the working text's 4.
    PutScriptString(reference_, lines_[1].offset, "6/\xB0");
    const uint16_t four = 15, six = 17, slash = 10, degree = 80;
    const CodeUses untranslated = CountCodeUses(reference_, working_, lines_, {}, TextTable::Game());
    EXPECT_EQ(untranslated[four], 1);
    EXPECT_EQ(untranslated[six], 1);
    EXPECT_EQ(untranslated[slash], 1);
    EXPECT_EQ(untranslated[degree], 1); // in both, counted once
    const std::vector<uint16_t> spare = SpareCodes(untranslated, TextTable::Game());
    for (uint16_t code : {four, six, slash})
        EXPECT_EQ(std::count(spare.begin(), spare.end(), code), 0) << code;
    // Translated, the line shows its translation only.
    const CodeUses translated = CountCodeUses(reference_, working_, lines_, {Entry(1, "ab")}, TextTable::Game());
    EXPECT_EQ(translated[six], 0);
    EXPECT_EQ(translated[four], 0);
    EXPECT_EQ(LinesNotTranslated(lines_, {Entry(1, "ab"), Entry(2, "x", true)}),
              (std::vector<int32_t>{lines_[0].offset, lines_[2].offset}));
}

TEST(SpareCodesTest, TheSpaceThatPadsIsNeverSpare)
{
    CodeUses uses{};
    uses[25] = 3;
    EXPECT_EQ(SpareCodes(uses, TextTable::Game()).size(), static_cast<size_t>(CharTableSize - 2));
    // A table whose space is another code: that one pads, code 0 may go.
    const TextTable moved = TableWith({{0, "~"}, {5, " "}});
    const std::vector<uint16_t> spare = SpareCodes(uses, moved);
    EXPECT_EQ(spare.front(), 0);
    EXPECT_EQ(std::count(spare.begin(), spare.end(), 5), 0);
}

TEST(WithoutCodesTest, DropsOnlyTheGivenCodes)
{
    const TextTable kept = WithoutCodes(TextTable::Game(), Codes({80, 92}));
    EXPECT_EQ(kept.TextOf(80), nullptr);
    EXPECT_EQ(kept.TextOf(92), nullptr);
    ASSERT_NE(kept.TextOf(81), nullptr);
    EXPECT_EQ(*kept.TextOf(81), "\xC3\xA0");
    EXPECT_EQ(kept.SpaceCode(), 0);
}

TEST(MissingLettersTest, LettersWithoutEntriesMostNeededFirst)
{
    struct Case {
        const char* name;
        std::vector<PlanItem> items;
        std::vector<std::string> letters;
    } cases[] = {
        {"most items first, then byte order", {{"\xC3\xB1o\xC3\xB1o \xC3\xA1", 10}, {"\xC3\xB3 \xC3\xA1", 10}, {"\xC3\xB1", 2}},
         {"\xC3\xA1", "\xC3\xB1", "\xC3\xB3"}},  // á and ñ by 2 items each (á first in bytes), ó by 1
        {"a letter after a token is found at its column", {{"<0005>\xC3\xB1x", 9}}, {"\xC3\xB1"}},
        {"a capital K, which the game lacks", {{"OK", 2}}, {"K"}},
        {"decomposed text is composed first", {{"n\xCC\x83", 3}}, {"\xC3\xB1"}},
        {"no entry can stand for a stray mark, a '<' or bad UTF-8", {{"\xCC\x83 < \xFF", 9}}, {}},
        {"letters the table has", {{"Hello", 1}}, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(MissingLetters(test.items, TextTable::Game()), test.letters);
    }
}

TEST(ChooseGroupsTest, GroupsThatMakeOverlongItemsFit)
{
    // Fitting items full of "th" and an overlong one that "ab" makes fit:
    // choosing by frequency would take "th" and save nothing.
    std::vector<PlanItem> trap;
    for (int i = 0; i < 20; ++i)
        trap.push_back({"the thin thorn", 20});
    trap.push_back({"abab", 3});
    struct Case {
        const char* name;
        std::vector<PlanItem> items;
        std::vector<uint16_t> codes;
        std::vector<std::string> groups;
        size_t longest = DefaultLongestGroup;
    } cases[] = {
        {"the group of the overlong line, not the frequent one", trap, {80}, {"ab"}},
        {"nothing overlong, nothing chosen", {{"the thin thorn", 20}}, {80, 81}, {}},
        // "abc" makes it fit sooner, but three letters are not legible in one cell.
        {"two letters unless more are allowed: none makes it fit", {{"abcabc", 2}}, {80}, {}},
        {"three letters when allowed", {{"abcabc", 2}}, {80}, {"abc"}, 3},
        // "abc" would make it fit too: of equal gains the shorter group.
        {"equal gains: the shorter group", {{"abcabc", 4}}, {80}, {"ab"}, 3},
        // xy, yz and zw each save the one code: byte order.
        {"equal gains and lengths: byte order", {{"xyzw", 3}}, {80}, {"xy"}},
        // "a " occurs three times and once sorted before "ba": it would eat the word gaps.
        {"never a space in a group", {{"a ba ba b", 8}}, {80}, {"ba"}},
        {"never a digit", {{"1212", 2}}, {80}, {}},
        {"one code a line, most fits first", {{"aaaa", 2}, {"bbbbbb", 5}, {"bbbbbb", 5}}, {80}, {"bb"}},
        {"a letter without an entry makes no group", {{"OKOK", 2}}, {80}, {}},
        {"no more groups than codes", {{"abab", 2}, {"cdcd", 2}, {"efef", 2}}, {80, 81}, {"ab", "cd"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const TextTable kept = WithoutCodes(TextTable::Game(), test.codes);
        const std::vector<std::string> groups = ChooseGroups(test.items, kept, test.codes, test.longest);
        EXPECT_EQ(groups, test.groups);
        for (const std::string& group : groups)
            EXPECT_EQ(group.find(' '), std::string::npos) << group;
        // Each group chosen makes fewer items overlong, as import measures them.
        TextTable with = kept;
        for (size_t i = 0; i < groups.size(); ++i) {
            const size_t before = CountOverlong(test.items, with);
            with.Add(test.codes[i], groups[i]);
            EXPECT_LT(CountOverlong(test.items, with), before) << groups[i];
        }
    }
}

TEST(ChooseGroupsTest, FitIsTheFewestCodesEncodingsFit)
{
    // With "nte" in the table, "gente" takes 3 codes (g, e, nte); a group
    // counted by longest match first would seem needed where none is.
    const TextTable table = WithoutCodes(TableWith({{80, "nte"}, {81, "en"}}), {82});
    EXPECT_EQ(CountOverlong({{"gente", 3}}, table), 0u);
    EXPECT_EQ(ChooseGroups({{"gentegente", 5}}, table, {82}, 3).size(), 1u);
    EXPECT_EQ(ChooseGroups({{"gente", 3}}, table, {82}, 3), std::vector<std::string>{});
}

TEST(PlanCodesTest, LettersFirstThenGroupsLowestCodesFirst)
{
    const std::vector<PlanItem> items = {{"ni\xC3\xB1o ni\xC3\xB1o", 8}, {"\xC2\xBFqu\xC3\xA9?", 5}};
    const TextTable kept = WithoutCodes(TextTable::Game(), Codes({80, 81, 82, 83, 84, 85}));
    const CodePlan plan = PlanCodes(items, kept, Codes({80, 81, 82, 83, 84, 85}), DefaultLongestGroup);
    ASSERT_GE(plan.codes.size(), 4u);
    // ñ by one item, ¿ and é by the other: all three needed by one item, so byte order (¿ C2 BF first).
    EXPECT_EQ(plan.codes[0].text, "\xC2\xBF");
    EXPECT_EQ(plan.codes[1].text, "\xC3\xA9");
    EXPECT_EQ(plan.codes[2].text, "\xC3\xB1");
    for (size_t i = 0; i < plan.codes.size(); ++i) {
        EXPECT_EQ(plan.codes[i].code, 80 + i);
        EXPECT_EQ(plan.codes[i].letter, i < 3);
        ASSERT_NE(plan.table.TextOf(plan.codes[i].code), nullptr);
        EXPECT_EQ(*plan.table.TextOf(plan.codes[i].code), plan.codes[i].text);
    }
    EXPECT_EQ(CountOverlong(items, plan.table), 0u);
    EXPECT_TRUE(plan.lettersLeft.empty());

    // Fewer codes than letters: the rest are named, no group is chosen.
    const CodePlan short_ = PlanCodes(items, kept, Codes({80, 81}), DefaultLongestGroup);
    ASSERT_EQ(short_.codes.size(), 2u);
    EXPECT_EQ(short_.lettersLeft, std::vector<std::string>{"\xC3\xB1"});
}

TEST(PlanCodesTest, GroupsForTheLinesThatCannotMove)
{
    // Three overlong lines whose messages can move and one that cannot:
    // counted together, "ab" makes the most fit and the fixed line stays too
    // long. A movable line still gets the letter it lacks (ñ).
    const std::vector<PlanItem> items = {
        {"abab", 2, true}, {"abab", 2, true}, {"\xC3\xB1" "abab", 3, true}, {"cdcd", 2, false}};
    const std::vector<uint16_t> codes = Codes({80, 81});
    const TextTable kept = WithoutCodes(TextTable::Game(), codes);
    const CodePlan plan = PlanCodes(items, kept, codes, DefaultLongestGroup);
    ASSERT_EQ(plan.codes.size(), 2u);
    EXPECT_EQ(plan.codes[0].text, "\xC3\xB1");
    EXPECT_EQ(plan.codes[1].text, "cd");
    EXPECT_EQ(CountOverlong({items[3]}, plan.table), 0u);

    // Nothing movable: the plan of every line, as --in-place asks.
    std::vector<PlanItem> inPlace = items;
    for (PlanItem& item : inPlace)
        item.movable = false;
    EXPECT_EQ(PlanCodes(inPlace, kept, codes, DefaultLongestGroup).codes[1].text, "ab");
}

TEST(PlanCodesTest, TheSameInputGivesTheSamePlan)
{
    std::vector<PlanItem> items;
    for (int i = 0; i < 40; ++i)
        items.push_back({std::string("the mountain road ") + "abcdefgh"[i % 8] + " ends here", 20 + i % 5});
    const TextTable kept = WithoutCodes(TextTable::Game(), Codes({80, 81, 82, 83, 84}));
    const CodePlan first = PlanCodes(items, kept, Codes({80, 81, 82, 83, 84}), DefaultLongestGroup);
    const CodePlan second = PlanCodes(items, kept, Codes({80, 81, 82, 83, 84}), DefaultLongestGroup);
    ASSERT_FALSE(first.codes.empty());
    ASSERT_EQ(first.codes.size(), second.codes.size());
    for (size_t i = 0; i < first.codes.size(); ++i)
        EXPECT_EQ(first.codes[i].text, second.codes[i].text);
}

} // namespace
