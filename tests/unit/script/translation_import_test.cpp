/*
 * Runs translation entries through PlanImport against a small reference and working image, and
 * checks the plan that comes back: the units to write, the problems, and the counts of lines that
 * stayed, were skipped or lay outside the range. PlanImport judges offsets and reference texts by
 * the reference image, and compares the translation with what the working image holds. ApplyImport
 * is the second step, and it leaves the working image as it was when the plan has a problem. The
 * later tests vary one input at a time: the range, the text table, the record of what the file was
 * made from, and the letters without a table entry.
 */
#include "script/translation_import.h"
#include "rom/rom_layout.h"

#include "rom/char_table.h"
#include "translation/script_text.h"
#include "tests/unit/script/import_facts.h"
#include "tests/unit/support/test_support.h"
#include "view/view_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

using testing_support::Facts;
using testing_support::ImagePairTest;
using testing_support::PutScriptString;
using testing_support::UnitAt;

namespace {

// Two short lines, "Hello" and "World!", each ended by a control unit; the
// working image holds "Hallo" over the first.
class TranslationImportTest : public ImagePairTest {
protected:
    // The order matters: the reference must be complete before it is copied, and "Hallo" goes in
    // after the copy, or the copy would wipe it out. Tests that need other text write over these
    // lines afterwards and must keep their lengths, because lines_ is not computed again.
    void SetUp() override
    {
        ImagePairTest::SetUp();
        // PutScriptString returns the offset just past the control unit, so second_ is
        // FirstPageOffset + 12: five characters and one control unit, two bytes each. In the same
        // way third_ is second_ + 14.
        second_ = PutScriptString(reference_, FirstPageOffset, "Hello");
        third_ = PutScriptString(reference_, second_, "World!");
        // 0xFFFF is a control unit, so no further line begins after "World!". Left at zero, the
        // rest of the image would read as one long line of spaces.
        std::memset(reference_.bytes + third_, 0xFF, RomImageSize - third_);
        std::memcpy(working_.bytes, reference_.bytes, RomImageSize);
        PutScriptString(working_, FirstPageOffset, "Hallo");
        lines_ = ScriptLines(reference_);
    }

    // The file line defaults to 1; tests that check where a problem is reported pass a line of
    // their own.
    TranslationEntry Entry(int32_t offset, const char* reference, const char* translation, int32_t fileLine = 1)
    {
        return testing_support::EntryOf(offset, reference, translation, fileLine);
    }

    int32_t second_ = 0;
    int32_t third_ = 0;
    std::vector<ScriptLine> lines_;
};

// Expected units for a text in the game's table, one code per byte, so it suits only texts whose
// characters are single bytes.
std::vector<uint16_t> Codes(const char* text, size_t padTo)
{
    std::vector<uint16_t> units;
    for (const char* c = text; *c != '\0'; ++c)
        units.push_back(TextToRomCode(static_cast<uint8_t>(*c)));
    // Fills up with code 0, the game table's space: Codes("Hi", 6) is two letter codes and four
    // zeros. A text longer than padTo would be cut here without notice, so padTo must be at least
    // the text's length.
    units.resize(padTo, 0);
    return units;
}

// Each case plans a single entry, so whatever the plan holds comes from that entry alone. A line's
// room is its length in the reference: "World!" gives 6 units, and "Mondes!" with 7 is too long by
// 1. A unit token counts as one unit, so "<1234>a<005D>" takes three and leaves three to pad. An
// entry that ends in a problem is counted neither as stayed nor as skipped.
TEST_F(TranslationImportTest, EachRuleOfOneEntry)
{
    struct Case {
        const char* name;
        TranslationEntry entry;
        const char* problem; // the one problem's kind and facts, or nullptr for none
        std::vector<uint16_t> write; // the units written over the line, or empty for none
        int32_t stayed;
        int32_t skipped;
    } cases[] = {
        {"same length", Entry(second_, "World!", "Monde!"), nullptr, Codes("Monde!", 6), 0, 0},
        {"shorter is padded with spaces", Entry(second_, "World!", "Hi"), nullptr, Codes("Hi", 6), 0, 0},
        {"accented letters from UTF-8", Entry(second_, "World!", "\xC3\xA0 c\xC3\xA6"), nullptr,
         {81, 0, 55, 92, 0, 0}, 0, 0},
        {"unit tokens write whole units", Entry(second_, "World!", "<1234>a<005D>"), nullptr,
         {0x1234, 53, 0x005D, 0, 0, 0}, 0, 0},
        {"one character too long", Entry(second_, "World!", "Mondes!"), "too long by 1: 7 characters for 6",
         {}, 0, 0},
        {"characters too long", Entry(FirstPageOffset, "Hello", "Bonjour"), "too long by 2: 7 characters for 5", {}, 0, 0},
        {"no table entry, with its column", Entry(second_, "World!", "OK"), "no entry, column 2: 'K' (U+004B) has no table entry",
         {}, 0, 0},
        {"not a line", Entry(second_ + 2, "orld!", "x"), "not a line", {}, 0, 0},
        {"reference text of other images", Entry(second_, "World?", "x"),
         "other reference \"World?\", the image's \"World!\"", {}, 0, 0},
        {"empty translation leaves the line", Entry(second_, "World!", ""), nullptr, {}, 1, 0},
        {"the working units already", Entry(FirstPageOffset, "Hello", "Hallo"), nullptr, {}, 1, 0},
        {"the reference text, which the working line holds", Entry(second_, "World!", "World!"), nullptr, {}, 1, 0},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ImportPlan plan = PlanImport(reference_, working_, lines_, {c.entry});
        if (c.problem == nullptr) {
            // The message after << is evaluated only when the check fails, so front() is not
            // called on an empty list.
            EXPECT_TRUE(plan.problems.empty()) << Facts(plan.problems.front());
        } else {
            ASSERT_EQ(plan.problems.size(), 1u);
            EXPECT_EQ(Facts(plan.problems[0]), c.problem);
            EXPECT_EQ(plan.problems[0].offset, c.entry.offset);
        }
        if (c.write.empty()) {
            EXPECT_TRUE(plan.writes.empty());
        } else {
            ASSERT_EQ(plan.writes.size(), 1u);
            EXPECT_EQ(plan.writes[0].offset, c.entry.offset);
            EXPECT_EQ(plan.writes[0].units, c.write);
        }
        EXPECT_EQ(plan.stayed, c.stayed);
        EXPECT_EQ(plan.Skipped(), c.skipped);
    }
}

// The fuzzy entry is wrong in three ways: its offset lies inside a line, its reference text is not
// the image's, and its translation is too long. None of these is reported, so the fuzzy mark has
// to be looked at before any other rule. The entry beside it is planned as usual.
TEST_F(TranslationImportTest, FuzzyEntriesAreSkippedWhateverTheyHold)
{
    TranslationEntry fuzzy = Entry(second_ + 2, "nonsense", "far too long for any line here");
    fuzzy.fuzzy = true;
    const ImportPlan plan = PlanImport(reference_, working_, lines_, {fuzzy, Entry(second_, "World!", "Monde!")});
    EXPECT_TRUE(plan.problems.empty());
    EXPECT_EQ(plan.Skipped(), 1);
    EXPECT_EQ(plan.writes.size(), 1u);
}

TEST_F(TranslationImportTest, EveryProblemIsListedAtItsLineAndNothingIsWritten)
{
    const std::vector<TranslationEntry> entries = {
        Entry(FirstPageOffset, "Hello", "Salut", 3), // fine on its own
        Entry(second_, "World!", "Kilo", 7),         // the capital K has no table entry
        Entry(0x100, "", "x", 12),
    };
    ImportPlan plan = PlanImport(reference_, working_, lines_, entries);
    ASSERT_EQ(plan.problems.size(), 2u);
    EXPECT_EQ(plan.problems[0].fileLine, 7);
    EXPECT_EQ(plan.problems[1].fileLine, 12);
    // Copied before ApplyImport, so that the comparison covers every byte of the image and not
    // only the lines the entries name.
    const std::unique_ptr<RomImage> before(new RomImage(working_));
    ApplyImport(plan, working_);
    EXPECT_EQ(std::memcmp(before->bytes, working_.bytes, RomImageSize), 0);
}

// "<ABCD>o" makes two units, so four spaces must follow to clear the rest of "World!". The empty
// translation for the first line must leave "Hallo" standing.
TEST_F(TranslationImportTest, ApplyWritesExactlyThePlannedUnits)
{
    const std::unique_ptr<RomImage> before(new RomImage(working_));
    const ImportPlan plan = PlanImport(reference_, working_, lines_,
                                       {Entry(second_, "World!", "<ABCD>o"), Entry(FirstPageOffset, "Hello", "")});
    ApplyImport(plan, working_);
    EXPECT_EQ(UnitAt(working_, second_), 0xABCD);
    EXPECT_EQ(UnitAt(working_, second_ + 2), TextToRomCode('o'));
    for (int32_t i = 2; i < 6; ++i)
        EXPECT_EQ(UnitAt(working_, second_ + 2 * i), 0);
    // Nothing else: not the unit that ends the line, not the untouched line.
    for (int32_t at = 0; at < RomImageSize; ++at) {
        // The six units take 12 bytes, so the control unit that ends the line begins at second_ +
        // 12 and already counts as outside. ASSERT_EQ stops at the first differing byte instead of
        // reporting each one.
        if (at < second_ || at >= second_ + 12) {
            ASSERT_EQ(working_.bytes[at], before->bytes[at]) << at;
        }
    }
}

TEST_F(TranslationImportTest, ARangeTakesItsEntriesAndLeavesTheOthersAlone)
{
    TranslationEntry fuzzyOutside = Entry(FirstPageOffset, "Hello", "Salut", 2);
    fuzzyOutside.fuzzy = true;
    TranslationEntry fuzzyInside = Entry(second_, "World!", "Monde!", 9);
    fuzzyInside.fuzzy = true;
    struct Case {
        const char* name;
        std::vector<TranslationEntry> entries;
        size_t writes;
        int32_t outside;
        std::vector<int32_t> skippedLines;
        size_t problems;
    } cases[] = {
        // Outside the range even an entry that would be an error is left alone...
        {"before the range", {Entry(FirstPageOffset, "Hello", "Kilo!"), Entry(second_, "World!", "Monde!")}, 1, 1, {}, 0},
        {"fuzzy on either side", {fuzzyOutside, fuzzyInside}, 0, 1, {9}, 0},
        // ...but an offset that is no line at all still tells of other images.
        {"no line at all", {Entry(FirstPageOffset + 2, "ello", "x"), Entry(second_, "World!", "Monde!")}, 1, 0, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ImportPlan plan = PlanImport(reference_, working_, lines_, c.entries, TextTable::Game(),
                                           {second_, RomImageSize});
        // In the last case the plan holds both a write and a problem. Writes being present
        // therefore does not mean the plan will be applied; the problems decide that.
        EXPECT_EQ(plan.writes.size(), c.writes);
        EXPECT_EQ(plan.outside, c.outside);
        EXPECT_EQ(plan.skippedLines, c.skippedLines);
        EXPECT_EQ(plan.problems.size(), c.problems);
    }
}

// The game's table with two codes redrawn as "en" and "nte", and (when
// `spaceCode` is not 0) the space moved to that code, code 0 then "~".
TextTable MultiLetterTable(uint16_t spaceCode = 0)
{
    // Codes 80 and 81 are tested before spaceCode, so spaceCode must be neither of them: code 0
    // would become "~" while no code became the space, and the table could not pad a line.
    TextTable table;
    for (uint16_t code = 0; code < CharTableSize; ++code) {
        // TextOf is dereferenced unchecked, which relies on the game's table having a text for
        // every code below CharTableSize.
        std::string text = *TextTable::Game().TextOf(code);
        if (code == 80)
            text = "en";
        else if (code == 81)
            text = "nte";
        else if (spaceCode != 0 && code == spaceCode)
            text = " ";
        else if (spaceCode != 0 && code == 0)
            text = "~";
        table.Add(code, text);
    }
    return table;
}

// Taking the longest match at each step would split "gente" into g, en, t, e, so "gentegente"
// would need eight codes. With g, e, nte it needs six and just fits. A line is compared by the
// text it reads as, not by its codes: "Menen!" stays although the fewest codes would be M, 80, 80,
// '!'. With three trailing spaces that would make seven codes for six units, yet the entry still
// counts as unchanged and not as too long.
TEST_F(TranslationImportTest, ThroughATableOfSeveralLetters)
{
    const uint16_t G = TextToRomCode('g'), E = TextToRomCode('e'), M = TextToRomCode('M'), H = TextToRomCode('H');
    PutScriptString(working_, second_, "Menen!"); // e and n as codes of their own
    struct Case {
        const char* name;
        uint16_t spaceCode;
        const char* translation;
        std::vector<const char*> problems; // each problem's kind and facts, in order
        std::vector<uint16_t> write;       // the units written over "World!", or empty for none
    } cases[] = {
        {"ten letters in the six codes only the fewest-codes encoding reaches", 0, "gentegente", {},
         {G, E, 81, G, E, 81}},
        {"reads as the working line does, though spelt in other codes", 0, "Menen!", {}, {}},
        {"the same with trailing spaces, as a trimmed export gives it", 0, "Menen!   ", {}, {}},
        {"another text is written in the fewest codes", 0, "Menen", {}, {M, 80, 80, 0, 0, 0}},
        {"padding with the table's space", 79, "Hi", {}, {H, TextToRomCode('i'), 79, 79, 79, 79}},
        {"every problem at once, each letter without an entry counted as a code", 0, "gentegenteKK",
         {"no entry, column 11: 'K' (U+004B) has no table entry", "no entry, column 12: 'K' (U+004B) has no table entry",
          "too long by 2: 8 codes for 6"},
         {}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextTable table = MultiLetterTable(c.spaceCode);
        const ImportPlan plan =
            PlanImport(reference_, working_, lines_, {Entry(second_, "World!", c.translation, 9)}, table);
        ASSERT_EQ(plan.problems.size(), c.problems.size());
        for (size_t i = 0; i < c.problems.size(); ++i) {
            EXPECT_EQ(plan.problems[i].fileLine, 9);
            EXPECT_EQ(Facts(plan.problems[i]), c.problems[i]);
        }
        if (c.write.empty()) {
            EXPECT_TRUE(plan.writes.empty());
            // An entry without a write must be accounted for in one way only: as stayed when it
            // has no problem, otherwise through its problems.
            EXPECT_EQ(plan.stayed, c.problems.empty() ? 1 : 0);
        } else {
            ASSERT_EQ(plan.writes.size(), 1u);
            EXPECT_EQ(plan.writes[0].units, c.write);
        }
    }
}

// The table passed to PlanImport is for the translation only. Were the reference read through it
// too, the redrawn code would give other letters, and the entry would be refused as made from
// another reference.
TEST_F(TranslationImportTest, TheReferenceStaysOnTheGameTable)
{
    // With "en" at code 80 the reference's text is still read with the
    // game's table, so an entry made from these images is taken.
    PutScriptString(reference_, second_, "W\xB0rld!");
    const ImportPlan plan = PlanImport(reference_, working_, lines_,
                                       {Entry(second_, "W\xC2\xB0rld!", "en")}, MultiLetterTable());
    EXPECT_TRUE(plan.problems.empty()) << Facts(plan.problems.front());
    ASSERT_EQ(plan.writes.size(), 1u);
    // Both letters of "en" go into the single code 80, and five spaces fill the other units.
    EXPECT_EQ(plan.writes[0].units, (std::vector<uint16_t>{80, 0, 0, 0, 0, 0}));
}

// A short text needs a space code to fill its line. Without one, "Monde" with 5 codes for 6 is
// refused, while "Monde!" fills the line exactly and needs no padding. Code 0 is an ordinary
// character here, so "Mon_e!" may use it.
TEST_F(TranslationImportTest, WithoutASpaceInTheTableOnlyAFullLineIsTaken)
{
    // The game's table with its space drawn as '_': nothing may pad a line.
    TextTable table;
    for (uint16_t code = 0; code < CharTableSize; ++code)
        table.Add(code, code == 0 ? "_" : *TextTable::Game().TextOf(code));
    ASSERT_FALSE(table.HasSpace());
    struct {
        const char* translation;
        bool taken;
    } cases[] = {{"Monde!", true}, {"Hi", false}, {"Monde", false}, {"Mon_e!", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.translation);
        const ImportPlan plan = PlanImport(reference_, working_, lines_,
                                           {Entry(second_, "World!", c.translation, 4)}, table);
        if (c.taken) {
            EXPECT_TRUE(plan.problems.empty()) << Facts(plan.problems.front());
            ASSERT_EQ(plan.writes.size(), 1u);
            EXPECT_EQ(plan.writes[0].units.size(), 6u);
            // Reading six bytes of the translation is within bounds only because the texts taken
            // here are all six characters long; a shorter one must not reach this branch.
            EXPECT_EQ(std::count(plan.writes[0].units.begin(), plan.writes[0].units.end(), 0),
                      std::count(c.translation, c.translation + 6, '_'))
                << "code 0 only where the text has '_'";
        } else {
            ASSERT_EQ(plan.problems.size(), 1u);
            EXPECT_EQ(plan.problems[0].fileLine, 4);
            EXPECT_EQ(Facts(plan.problems[0]),
                      "no space to pad: " + std::to_string(std::strlen(c.translation)) + " codes for 6");
            EXPECT_TRUE(plan.writes.empty());
        }
    }
}

// The byte bound is checked before encoding, so a huge text costs no encoding work. The bound
// itself is still allowed: 108 bytes are encoded and reported as 102 characters too long, while
// 109 are refused by their byte count.
TEST_F(TranslationImportTest, ATextNoEncodingCouldFitIsRefusedUnencoded)
{
    // "World!" holds 6 units; with the game's table a unit's text is at most
    // a 6-byte <XXXX> token, so 6 * 6 * 3 bytes as given is the most any
    // text in any normal form could fit.
    ASSERT_EQ(MostTextBytes(TextTable::Game(), 6), 108u);
    struct {
        size_t bytes;
        const char* problem;
    } cases[] = {
        {108, "too long by 102: 108 characters for 6"},
        {109, "too many bytes: 109 for 6, at most 108"},
        {20u << 20, "too many bytes: 20971520 for 6, at most 108"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        // The temporary string lives until the end of this whole statement, so its c_str() stays
        // valid for the Entry call.
        const ImportPlan plan = PlanImport(reference_, working_, lines_,
                                           {Entry(second_, "World!", std::string(c.bytes, 'e').c_str(), 2)});
        ASSERT_EQ(plan.problems.size(), 1u);
        EXPECT_EQ(Facts(plan.problems[0]), c.problem);
    }
    // Through a table, the longest entry sets the bound.
    TextTable table;
    table.Add(0, " ");
    table.Add(1, std::string(64, 'e'));
    // The 64-letter entry is longer than a 6-byte unit token, so it takes the token's place in the
    // product: 6 * 64 * 3 = 1152 bytes.
    EXPECT_EQ(MostTextBytes(table, 6), 6u * 64 * 3);
}

}  // namespace

namespace {

// A spreadsheet drops the apostrophe that starts a cell (its mark for text)
// and may trim trailing spaces: such a reference is still the image's.
TEST_F(TranslationImportTest, AReferenceAsASpreadsheetLeavesItIsTheImages)
{
    // Six characters, like "World!", so lines_ from SetUp still describes this line. The text has
    // both an apostrophe at the start and a space at the end, so each loss can be tried alone and
    // together.
    PutScriptString(reference_, second_, "'Wor! ");
    PutScriptString(working_, second_, "'Wor! ");
    struct Case {
        const char* reference;
        bool taken;
    } cases[] = {
        {"'Wor! ", true}, {"Wor! ", true}, {"'Wor!", true}, {"Wor!", true}, {"Wor!   ", true},
        {"Wor", false},   {"''Wor! ", false}, {" 'Wor!", false}, {"wor!", false},
    };
    // Only one leading apostrophe and any trailing spaces are forgiven. "Wor!   " passes with more
    // spaces than the image has, but an added apostrophe, a leading space, a missing '!' or a
    // changed case is refused. The problem quotes the file's reference as it was given, untrimmed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        const ImportPlan plan = PlanImport(reference_, working_, lines_, {Entry(second_, c.reference, "Monde!")});
        EXPECT_EQ(plan.problems.empty(), c.taken);
        EXPECT_EQ(plan.writes.size(), c.taken ? 1u : 0u);
        if (!c.taken) {
            ASSERT_EQ(plan.problems.size(), 1u);
            EXPECT_EQ(Facts(plan.problems[0]), "other reference \"" + std::string(c.reference) + "\", the image's \"'Wor! \"");
        }
    }
}

} // namespace

namespace {

// The three texts of a line: the file's, the one it was exported with, the
// image's now. The first line reads "Hallo" in the working image, the second
// is untranslated ("World!" as in the reference).
TEST_F(TranslationImportTest, TheFileTheRecordAndTheImageDecideTogether)
{
    // When file and record agree, the file did not change and the image stays, unless takeFile is
    // set. When they differ, the file is written if the image still matches the record, the line
    // stays if the image already reads as the file does, and otherwise it is a conflict. A line
    // that still holds the reference text counts as an empty translation, so it matches the record
    // "".
    enum Outcome { Stays, Writes, Conflict };
    struct Case {
        const char* name;
        bool first; // the first line, else the second
        const char* file;
        const char* record; // nullptr: the file records nothing
        bool takeFile;
        Outcome outcome;
        // Counts a line that stays although the image differs from the file's text. A file text
        // that is empty is not counted, as the case of a line translated in the image since shows.
        int32_t kept = 0; // counted as kept as the image has it
    } cases[] = {
        {"the file kept what it was made from", true, "Hallo", "Hallo", false, Stays},
        {"the image changed since, the file did not: no old text over it", true, "Hullo", "Hullo", false, Stays, 1},
        {"the image changed since, the file did not, --take-file", true, "Hullo", "Hullo", true, Writes},
        {"the file changed, the image did not", true, "Halb", "Hallo", false, Writes},
        {"both changed, to different texts", true, "Halb", "Hullo", false, Conflict},
        {"both changed, --take-file", true, "Halb", "Hullo", true, Writes},
        {"both changed, to the same text", true, "Hallo", "Hullo", false, Stays},
        {"cleared in the file while the image changed", true, "", "Hullo", false, Conflict},
        {"padding and NFC aside, the file kept it", true, "Hallo   ", "Hallo", false, Stays},
        {"translated in the file, untranslated since export", false, "Monde!", "", false, Writes},
        {"untranslated on both sides", false, "", "", false, Stays},
        {"untranslated now, translated at export, unchanged in the file", false, "Welt!", "Welt!", false, Stays, 1},
        {"the same, --take-file", false, "Welt!", "Welt!", true, Writes},
        {"untranslated in the file and at export, translated in the image since", true, "", "", false, Stays},
        {"no record: the file's text is written", true, "Hullo", nullptr, false, Writes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t offset = c.first ? FirstPageOffset : second_;
        // An offset missing from the map means that nothing was recorded, while an empty string
        // records that the line was untranslated at export. The two lead to different outcomes, so
        // a null record must not be stored as "".
        std::unordered_map<int32_t, std::string> madeFrom;
        if (c.record != nullptr)
            madeFrom[offset] = c.record;
        const ImportPlan plan = PlanImport(reference_, working_, lines_,
                                           {Entry(offset, c.first ? "Hello" : "World!", c.file, 7)},
                                           TextTable::Game(), WholeImage, madeFrom, c.takeFile);
        EXPECT_EQ(plan.writes.size(), c.outcome == Writes ? 1u : 0u);
        EXPECT_EQ(plan.stayed, c.outcome == Stays ? 1 : 0);
        EXPECT_EQ(plan.keptImage, c.kept);
        ASSERT_EQ(plan.problems.size(), c.outcome == Conflict ? 1u : 0u);
        if (c.outcome == Conflict) {
            EXPECT_EQ(plan.problems[0].fileLine, 7);
            EXPECT_EQ(plan.problems[0].offset, FirstPageOffset);
            // The image and record texts are fixed here, so a new conflict case must use the first
            // line and the record "Hullo".
            EXPECT_EQ(Facts(plan.problems[0]),
                      "changed on both sides: \"" + std::string(c.file) + "\", the image \"Hallo\", from \"Hullo\"");
        }
    }
}

} // namespace

namespace {

// Both texts fit their lines, so the six problems are all missing letters: four from the first
// entry and two from the second. U+0430 appears in both lines and counts 2, while U+0414 appears
// twice in one line and counts 1. The letter missing from more lines comes first.
TEST_F(TranslationImportTest, LettersWithoutATableEntryAreCountedOncePerLine)
{
    // "Дада" holds two letters twice; "Жа" one of them and another.
    const ImportPlan plan = PlanImport(reference_, working_, lines_,
                                       {Entry(FirstPageOffset, "Hello", "\xD0\x94\xD0\xB0\xD0\x94\xD0\xB0", 7),
                                        Entry(second_, "World!", "\xD0\x96\xD0\xB0", 9)});
    ASSERT_EQ(plan.problems.size(), 6u);
    const std::vector<MissingLetter> letters = MissingLetters(plan);
    ASSERT_EQ(letters.size(), 3u);
    EXPECT_EQ((std::pair{letters[0].letter, letters[0].lines}), (std::pair{char32_t(0x430), 2}));
    EXPECT_EQ((std::pair{letters[1].letter, letters[1].lines}), (std::pair{char32_t(0x414), 1}));
    EXPECT_EQ((std::pair{letters[2].letter, letters[2].lines}), (std::pair{char32_t(0x416), 1}));
}

} // namespace
