/*
 * Checks how a ROM image is split into strings of two-byte units, where a control unit ends a
 * string. The tests write units into an image, then scan back for a string's start, forward for
 * its end, or past a run of control units. Ends are exclusive byte offsets: the offset of the
 * ending control unit, or the image size.
 */
#include "rom/script_scan.h"

#include "rom/char_table.h"
#include "tests/unit/support/test_support.h"

#include <memory>

namespace {

using testing_support::PutScriptString;
using testing_support::PutUnit;

class ScriptScanTest : public testing_support::ImagePairTest {
protected:
    RomImage& image = working_;
};

TEST_F(ScriptScanTest, IsCharUnitComparesBothBytes)
{
    // 5C 00 is the highest character here and 5D 00 the lowest control unit. In 00 01 and 41 80
    // the low byte alone would pass, so only a look at the high byte rejects them.
    struct {
        uint8_t low, high;
        bool isChar;
    } cases[] = {
        {0x00, 0x00, true}, {0x5C, 0x00, true}, {0x5D, 0x00, false},
        {0xFF, 0x00, false}, {0x00, 0x01, false}, {0x41, 0x80, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.low) << "," << int(c.high));
        image.bytes[100] = c.low;
        image.bytes[101] = c.high;
        EXPECT_EQ(IsCharUnit(image, 100), c.isChar);
    }
}

// The scan and the char table agree: a unit is a character unit exactly
// when the table gives its code a character that reads back as that code.
TEST(ScriptScanTableTest, ACharUnitIsExactlyACodeOfTheTable)
{
    const auto image = std::make_unique<RomImage>();
    image->bytes[9] = 0xFF; // a control unit after the first four units
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        image->bytes[0] = static_cast<uint8_t>(code);
        const bool inTable = TextToRomCode(RomCodeToText(static_cast<uint8_t>(code))) == code;
        EXPECT_EQ(IsCharUnit(*image, 0), inTable);
        // The units at 2, 4 and 6 stay zero, which are spaces, so a character at 0 gives the end
        // 8, while a control unit there ends the scan at once.
        EXPECT_EQ(FindStringEnd(*image, 0), inTable ? 8 : 0) << "the four-unit scan";
    }
}

TEST_F(ScriptScanTest, IsCharUnitOutsideTheImageIsFalse)
{
    EXPECT_TRUE(IsCharUnit(image, RomImageSize - 2));
    EXPECT_FALSE(IsCharUnit(image, RomImageSize));
    EXPECT_FALSE(IsCharUnit(image, -2));
}

TEST_F(ScriptScanTest, StringExtentFromAnyUnit)
{
    // control | "Hello" | control | control | "ab" | control
    PutUnit(image, 998, 0xFFFF);
    // The letters fill 1000 to 1009 and 0xFF00 sits at 1010, so the offset returned is 1012. The
    // second control unit goes there, and "ab" starts at 1014.
    int32_t afterHello = PutScriptString(image, 1000, "Hello", 0xFF00);
    PutUnit(image, afterHello, 0x0100);
    int32_t ab = afterHello + 2;
    PutScriptString(image, ab, "ab", 0x005D);

    EXPECT_EQ(FindStringStart(image, 1000), 1000) << "first unit of a string";
    EXPECT_EQ(FindStringStart(image, 1006), 1000) << "mid-string";
    EXPECT_EQ(FindStringEnd(image, 1000), 1010);
    EXPECT_EQ(FindStringEnd(image, 1006), 1010) << "end from a mid-string unit";
    EXPECT_EQ(FindStringEnd(image, 1010), 1010) << "control unit: length 0";
    EXPECT_EQ(SkipControlUnits(image, 1010), ab) << "over two control units";
    EXPECT_EQ(SkipControlUnits(image, ab), ab) << "character unit stays";
}

TEST_F(ScriptScanTest, ScansStopAtTheImageEdges)
{
    // The whole zero image is one string of spaces.
    EXPECT_EQ(FindStringStart(image, 0), 0);
    EXPECT_EQ(FindStringStart(image, RomImageSize - 2), 0);
    EXPECT_EQ(FindStringEnd(image, 0), RomImageSize);
    EXPECT_EQ(FindStringEnd(image, RomImageSize - 2), RomImageSize);

    // Only control units from here to the end.
    for (int32_t offset = RomImageSize - 64; offset < RomImageSize; offset += 2)
        PutUnit(image, offset, 0xFFFF);
    EXPECT_EQ(SkipControlUnits(image, RomImageSize - 64), RomImageSize);
    EXPECT_EQ(FindStringEnd(image, RomImageSize - 66), RomImageSize - 64);
    EXPECT_EQ(FindStringStart(image, RomImageSize - 62), RomImageSize - 62)
        << "the unit before is a control unit";
}

TEST_F(ScriptScanTest, StringAtOffsetZeroStartsThere)
{
    // No control unit comes before the string, so the backward scan has to stop at the image's
    // first unit.
    PutScriptString(image, 0, "abc", 0xFF00);
    EXPECT_EQ(FindStringStart(image, 4), 0);
    EXPECT_EQ(FindStringEnd(image, 0), 6);
}

}  // namespace
