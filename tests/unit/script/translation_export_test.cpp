/*
 * Builds small reference and working images in memory and checks the entries exported from the
 * pair. The lines are found in the reference and the working image is read at the same places, so
 * it starts as a byte copy and is edited without moving a line's start. The first test uses the
 * default table; the second passes a table that draws one code differently, which is enough to
 * make a line with equal bytes count as changed.
 */
#include "script/translation_export.h"
#include "script/line_changes.h"
#include "rom/rom_layout.h"

#include "rom/char_table.h"
#include "tests/unit/support/test_support.h"
#include "view/view_state.h"

#include <gtest/gtest.h>

#include <cstring>

using testing_support::PutScriptString;
using testing_support::PutUnit;

namespace {

TEST(TranslationExportTest, OneEntryPerLineWithCharactersTheWorkingTextWhereItDiffers)
{
    static RomImage reference, working;
    // Code 0 is a space, so zero bytes after the last string would read as text. Bytes of 0xFF do
    // not, which keeps the count at six entries.
    std::memset(reference.bytes, 0xFF, RomImageSize);
    PutUnit(reference, FirstPageOffset, 0xFF00);  // line 0: no characters
    int32_t second = PutScriptString(reference, FirstPageOffset + 2, "Hello");
    int32_t third = PutScriptString(reference, second, "World!");
    int32_t fourth = PutScriptString(reference, third, "abc");
    int32_t fifth = PutScriptString(reference, fourth, "Hi   ");
    int32_t sixth = PutScriptString(reference, fifth, "Bye  ");
    PutScriptString(reference, sixth, "Hey");
    std::memcpy(working.bytes, reference.bytes, RomImageSize);
    PutScriptString(working, second, "Monde ");
    PutUnit(working, third + 2, 0x0100);  // a control unit inside a line of the reference
    // The reference "Hi   " ends in three spaces, so three of the four spaces after "A" are kept.
    PutScriptString(working, fourth, "A    ");
    PutScriptString(working, fifth, "Ciao ");
    // Trimmed fully against "Hey" this would become the empty text, which stands for an
    // untranslated line; one space is kept instead.
    PutScriptString(working, sixth, "   ");

    const std::vector<TranslationEntry> entries = ExportEntries(reference, working, ScriptLines(reference));
    ASSERT_EQ(entries.size(), 6u);
    struct Expected {
        int32_t offset, line, maxLength;
        const char* reference;
        const char* translation;
    } expected[] = {
        {FirstPageOffset + 2, 1, 5, "Hello", ""},
        // Import pads a text back with spaces, so trailing spaces beyond the
        // reference's are padding and not written.
        {second, 2, 6, "World!", "Monde"},
        {third, 3, 3, "abc", "a<0100>c"},
        {fourth, 4, 5, "Hi   ", "A   "},
        {fifth, 5, 5, "Bye  ", "Ciao "},
        // A line blanked on purpose still reads as translated.
        {sixth, 6, 3, "Hey", " "},
    };
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(expected[i].reference);
        EXPECT_EQ(entries[i].offset, expected[i].offset);
        EXPECT_EQ(entries[i].page, 0);
        EXPECT_EQ(entries[i].line, expected[i].line);
        EXPECT_EQ(entries[i].maxLength, expected[i].maxLength);
        EXPECT_EQ(entries[i].reference, expected[i].reference);
        EXPECT_EQ(entries[i].translation, expected[i].translation);
        EXPECT_FALSE(entries[i].fuzzy);
    }
}

TEST(TranslationExportTest, TheWorkingTextThroughATableAndWhatCountsAsChanged)
{
    static RomImage reference, working;
    std::memset(reference.bytes, 0xFF, RomImageSize);
    int32_t second = PutScriptString(reference, FirstPageOffset, "Caf\xE9 ");  // code 85 is e acute
    PutScriptString(reference, second, "Hello");
    std::memcpy(working.bytes, reference.bytes, RomImageSize);
    TextTable table;
    for (uint16_t code = 0; code < CharTableSize; ++code)
        table.Add(code, code == 85 ? "\xC3\xB1" : *TextTable::Game().TextOf(code)); // e acute redrawn as n tilde

    const std::vector<ScriptLine> lines = ScriptLines(reference);
    const std::vector<TranslationEntry> entries = ExportEntries(reference, working, lines, table);
    ASSERT_EQ(entries.size(), 2u);
    // The same bytes, but the game now shows another letter: changed.
    EXPECT_EQ(entries[0].reference, "Caf\xC3\xA9 ");
    EXPECT_EQ(entries[0].translation, "Caf\xC3\xB1 ");
    EXPECT_TRUE(LineChanged(reference, working, lines[0], table));
    // Without the table argument the equal bytes decide, so the same line counts as unchanged.
    EXPECT_FALSE(LineChanged(reference, working, lines[0]));
    EXPECT_EQ(entries[1].translation, "");
    EXPECT_FALSE(LineChanged(reference, working, lines[1], table));
}

}  // namespace
