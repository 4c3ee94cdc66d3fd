/*
 * Tests an import in its two steps: PlanImport sorts translation entries into problems, writes,
 * lines that stay and skipped entries, and ApplyImport carries the plan into the working image. An
 * entry names a line by its byte offset and quotes its text, and both are checked against the
 * reference image. Whether the entry changes anything is judged by the working image instead.
 * SetUp fills the pair of images and the list of lines anew before each test, so writes from one
 * test do not reach the next.
 */
#include "editor/translation_import.h"
#include "rom/rom_layout.h"

#include "rom/char_table.h"
#include "tests/unit/support/test_support.h"
#include "view/view_state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using testing_support::KestovarTest;
using testing_support::PutScriptString;
using testing_support::UnitAt;

namespace {

// Two short lines, "Hello" and "World!", each ended by a control unit; the
// working image holds "Hallo" over the first.
class TranslationImportTest : public KestovarTest {
protected:
    void SetUp() override
    {
        KestovarTest::SetUp();
        // The returned offset lies past the unit that ends the string, so the lines are back to
        // back: "Hello" takes 12 bytes, five letters and its end, and "World!" starts right after.
        second_ = PutScriptString(ReferenceImage, FirstPageOffset, "Hello");
        third_ = PutScriptString(ReferenceImage, second_, "World!");
        // With 0xFF up to the image end, leftover bytes cannot form further lines.
        std::memset(ReferenceImage.bytes + third_, 0xFF, RomImageSize - third_);
        // The copy has to come after both reference lines and before "Hallo". That word is as long
        // as "Hello", so the same offsets hold in both images.
        std::memcpy(WorkingImage.bytes, ReferenceImage.bytes, RomImageSize);
        PutScriptString(WorkingImage, FirstPageOffset, "Hallo");
        lines_ = ScriptLines(ReferenceImage);
    }

    TranslationEntry Entry(int32_t offset, const char* reference, const char* translation, int32_t fileLine = 1)
    {
        TranslationEntry entry;
        entry.offset = offset;
        entry.reference = reference;
        entry.translation = translation;
        entry.fileLine = fileLine;
        return entry;
    }

    int32_t second_ = 0;
    int32_t third_ = 0;
    std::vector<ScriptLine> lines_;
};

// The text is taken byte by byte, so it suits plain letters but not UTF-8 sequences. The cast
// keeps a byte above 0x7F from turning negative.
std::vector<uint16_t> Codes(const char* text, size_t padTo)
{
    std::vector<uint16_t> units;
    for (const char* c = text; *c != '\0'; ++c)
        units.push_back(TextToRomCode(static_cast<uint8_t>(*c)));
    // 0 is the space's code: "Hi" padded to 6 gives two codes and four zeros. A text longer than
    // padTo would be cut here.
    units.resize(padTo, 0);
    return units;
}

// Each row plans a single entry and expects one outcome: a problem, a write or a line that stays.
// In the row that is not a line, second_ + 2 shows as 009446E, which puts second_ at 0x9446C. A
// token such as <1234> counts as one unit, not six characters, so "<1234>a<005D>" fills three of
// the six units and spaces fill the rest.
TEST_F(TranslationImportTest, EachRuleOfOneEntry)
{
    struct Case {
        const char* name;
        TranslationEntry entry;
        const char* problem; // a part of the one message, or nullptr for none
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
        {"one character too long", Entry(second_, "World!", "Mondes!"), "1 character too long (7 characters; the line holds 6)",
         {}, 0, 0},
        {"characters too long", Entry(FirstPageOffset, "Hello", "Bonjour"), "2 characters too long", {}, 0, 0},
        {"no table entry, with its column", Entry(second_, "World!", "OK"), "column 2: 'K' (U+004B) has no table entry",
         {}, 0, 0},
        {"not a line", Entry(second_ + 2, "orld!", "x"), "009446E is not the offset of a line", {}, 0, 0},
        {"reference text of other images", Entry(second_, "World?", "x"),
         "the reference text \"World?\" is not the image's \"World!\"", {}, 0, 0},
        {"empty translation leaves the line", Entry(second_, "World!", ""), nullptr, {}, 1, 0},
        {"the working units already", Entry(FirstPageOffset, "Hello", "Hallo"), nullptr, {}, 1, 0},
        {"the reference text, which the working line holds", Entry(second_, "World!", "World!"), nullptr, {}, 1, 0},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ImportPlan plan = PlanImport(ReferenceImage, WorkingImage, lines_, {c.entry});
        if (c.problem == nullptr) {
            // The streamed message is evaluated only when the check fails, so front() is not
            // called on an empty list.
            EXPECT_TRUE(plan.problems.empty()) << plan.problems.front().message;
        } else {
            ASSERT_EQ(plan.problems.size(), 1u);
            EXPECT_NE(plan.problems[0].message.find(c.problem), std::string::npos) << plan.problems[0].message;
        }
        if (c.write.empty()) {
            EXPECT_TRUE(plan.writes.empty());
        } else {
            ASSERT_EQ(plan.writes.size(), 1u);
            EXPECT_EQ(plan.writes[0].offset, c.entry.offset);
            EXPECT_EQ(plan.writes[0].units, c.write);
        }
        EXPECT_EQ(plan.stayed, c.stayed);
        EXPECT_EQ(plan.skipped, c.skipped);
    }
}

TEST_F(TranslationImportTest, FuzzyEntriesAreSkippedWhateverTheyHold)
{
    // The offset, the reference text and the length are all wrong, and each would be a problem in
    // an entry not marked fuzzy. The good entry beside it must still be planned.
    TranslationEntry fuzzy = Entry(second_ + 2, "nonsense", "far too long for any line here");
    fuzzy.fuzzy = true;
    const ImportPlan plan = PlanImport(ReferenceImage, WorkingImage, lines_, {fuzzy, Entry(second_, "World!", "Monde!")});
    EXPECT_TRUE(plan.problems.empty());
    EXPECT_EQ(plan.skipped, 1);
    EXPECT_EQ(plan.writes.size(), 1u);
}

TEST_F(TranslationImportTest, EveryProblemIsListedAtItsLineAndNothingIsWritten)
{
    const std::vector<TranslationEntry> entries = {
        Entry(FirstPageOffset, "Hello", "Salut", 3), // fine on its own
        Entry(second_, "World!", "Kilo", 7),         // the capital K has no table entry
        Entry(0x100, "", "x", 12),
    };
    ImportPlan plan = PlanImport(ReferenceImage, WorkingImage, lines_, entries);
    ASSERT_EQ(plan.problems.size(), 2u);
    EXPECT_EQ(plan.problems[0].fileLine, 7);
    EXPECT_EQ(plan.problems[1].fileLine, 12);
    // A full copy, kept on the heap because an image is over 600 KB.
    const std::unique_ptr<RomImage> before(new RomImage(WorkingImage));
    // One bad entry holds back the whole import: "Salut" fits its line, yet it must not reach the
    // image either.
    ApplyImport(plan, WorkingImage);
    EXPECT_EQ(std::memcmp(before->bytes, WorkingImage.bytes, RomImageSize), 0);
}

TEST_F(TranslationImportTest, ApplyWritesExactlyThePlannedUnits)
{
    const std::unique_ptr<RomImage> before(new RomImage(WorkingImage));
    const ImportPlan plan = PlanImport(ReferenceImage, WorkingImage, lines_,
                                       {Entry(second_, "World!", "<ABCD>o"), Entry(FirstPageOffset, "Hello", "")});
    // "<ABCD>o" makes two units, so units 2 to 5 of the six must become spaces, leaving nothing of
    // the old "World!" behind them. The empty translation leaves "Hallo" as it was.
    ApplyImport(plan, WorkingImage);
    EXPECT_EQ(UnitAt(WorkingImage, second_), 0xABCD);
    EXPECT_EQ(UnitAt(WorkingImage, second_ + 2), TextToRomCode('o'));
    for (int32_t i = 2; i < 6; ++i)
        EXPECT_EQ(UnitAt(WorkingImage, second_ + 2 * i), 0);
    // Nothing else: not the unit that ends the line, not the untouched line.
    for (int32_t at = 0; at < RomImageSize; ++at) {
        // Six units of two bytes each make the 12 bytes that may change.
        if (at < second_ || at >= second_ + 12) {
            ASSERT_EQ(WorkingImage.bytes[at], before->bytes[at]) << at;
        }
    }
}

TEST_F(TranslationImportTest, OnlyLinesOfTheGivenListMayBeNamed)
{
    // The range stops where "World!" begins, so the list lacks that line although the image holds
    // it, and an otherwise good entry is refused.
    const std::vector<ScriptLine> firstOnly = ScriptLines(ReferenceImage, {0, second_});
    const ImportPlan plan = PlanImport(ReferenceImage, WorkingImage, firstOnly, {Entry(second_, "World!", "Monde!")});
    ASSERT_EQ(plan.problems.size(), 1u);
    EXPECT_TRUE(plan.writes.empty());
}

}  // namespace
