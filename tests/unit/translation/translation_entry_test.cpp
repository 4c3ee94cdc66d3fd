/*
 * Pins down the small rules for translation entries: how counts and line references are written
 * and parsed, when a length is binding, and how a gatherer turns one parsed entry with several
 * offsets into one file entry per offset. The tests share no state; each builds its own strings,
 * entry or file.
 */
#include "translation/translation_entry.h"

#include <gtest/gtest.h>

namespace {

TEST(TranslationEntryTest, CountsAppendInDecimal)
{
    struct {
        int32_t value;
        const char* text;
    } cases[] = {{0, "0"}, {7, "7"}, {30, "30"}, {1000000, "1000000"}, {INT32_MAX, "2147483647"}, {-12, "-12"}};
    for (const auto& c : cases) {
        std::string out;
        AppendCount(c.value, out);
        EXPECT_EQ(out, c.text);
    }
}

} // namespace

namespace {

TEST(TranslationEntryTest, ALinesPlaceIsAnOffsetOrAReference)
{
    EXPECT_EQ(FormatReference(0x94460), "script:0x0094460");
    // Digits are hexadecimal in each accepted form, so "0094460" is 0x94460 with no 0x in front. A
    // prefix without digits is refused, and so is anything left over after a complete reference.
    struct {
        const char* text;
        bool valid;
        int32_t offset;
    } cases[] = {
        {"script:0x0094460", true, 0x94460}, // as the PO reference and XLIFF location write it
        {"script:94460", true, 0x94460},
        {"0094460", true, 0x94460},          // as msgctxt and resname write it
        {"script:", false, 0},
        {"script:0x", false, 0},
        {"Script:0x0094460", false, 0},      // another file's reference
        {"src/main.c:12", false, 0},
        {"script:0x0094460script:0x0094460", false, 0},
        {"scriptx0094460", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // -1 is no expected offset, so a parse that returns true without storing a result fails
        // the comparison below.
        int32_t offset = -1;
        EXPECT_EQ(ParseLinePlace(c.text, &offset), c.valid);
        if (c.valid) {
            EXPECT_EQ(offset, c.offset);
        }
    }
}

TEST(TranslationEntryTest, TheLengthIsAHardLimitWhereTheLineCannotGrow)
{
    TranslationEntry entry;
    EXPECT_FALSE(HasHardLimit(entry)); // no length known
    entry.maxLength = 12;
    EXPECT_TRUE(HasHardLimit(entry));
    entry.canGrow = true;
    EXPECT_FALSE(HasHardLimit(entry));
}

} // namespace

namespace {

TEST(TranslationEntryTest, AGathererTakesAnEntryForEachLineEveryLineOnce)
{
    TranslationFile file;
    EntryGatherer gatherer(file);
    TranslationEntry entry;
    entry.reference = "Cat:";
    entry.translation = "Chat:";
    const std::string record = "Chat:";
    EXPECT_TRUE(gatherer.Add(entry, {0x10, 0x20}, 4, &record));
    EXPECT_FALSE(gatherer.Add(entry, {0x30, 0x20}, 9, nullptr, "unit 'x': "));
    ASSERT_EQ(file.entries.size(), 3u);
    EXPECT_EQ(file.entries[1].offset, 0x20);
    EXPECT_EQ(file.entries[2].offset, 0x30);
    EXPECT_EQ(file.entries[2].translation, "Chat:");
    EXPECT_EQ(file.madeFrom.size(), 2u); // the second entry recorded nothing
    ASSERT_EQ(file.problems.size(), 1u);
    EXPECT_EQ(file.problems[0].line, 9);
    EXPECT_EQ(file.problems[0].message, "unit 'x': offset 0000020 was already given on line 4");
}

} // namespace
