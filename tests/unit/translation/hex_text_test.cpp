/*
 * Checks the conversions between numbers and hex text in both directions: single offsets, bare hex
 * digits and spans of two offsets. Tables of texts fix which input is refused and what the output
 * variable holds afterwards.
 */
#include "translation/hex_text.h"

#include <gtest/gtest.h>

namespace {

TEST(HexTextTest, OffsetsPrintAsTheWindowDoes)
{
    // Seven digits are a minimum: shorter values get leading zeros, and 0x7FFFFFFF prints with all
    // eight.
    EXPECT_EQ(FormatOffset(0x94460), "0094460");
    EXPECT_EQ(FormatOffset(0), "0000000");
    EXPECT_EQ(FormatOffset(0x7FFFFE), "07FFFFE");
    EXPECT_EQ(FormatOffset(0x7FFFFFFF), "7FFFFFFF");
    std::string out = "at ";
    AppendOffset(0xABCDEF, out);
    EXPECT_EQ(out, "at 0ABCDEF");
}

TEST(HexTextTest, ParseOffsetTakesHexOnly)
{
    // The number of digits counts as well as the value: "000000001" is only 1 but has nine digits
    // and is refused, while "80000000" has eight and exceeds what int32_t holds.
    struct {
        const char* text;
        bool valid;
        int32_t offset;
    } cases[] = {
        {"0094460", true, 0x94460},
        {"94460", true, 0x94460},    // a spreadsheet drops leading zeros
        {"0x94460", true, 0x94460},
        {"0X7ffffe", true, 0x7FFFFE},
        {"7FFFFFFF", true, 0x7FFFFFFF},
        {"80000000", false, 0},      // beyond a signed offset
        {"000000001", false, 0},     // more than 8 digits
        {"", false, 0},
        {"0x", false, 0},
        {"-10", false, 0},
        {" 10", false, 0},
        {"10 ", false, 0},
        {"12G4", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int32_t offset = -1;
        EXPECT_EQ(ParseOffset(c.text, &offset), c.valid);
        if (c.valid) {
            EXPECT_EQ(offset, c.offset);
        }
    }
}

TEST(HexTextTest, ParseHexDigitsTakesOneToEightDigitsAlone)
{
    // Stricter than ParseOffset in taking no 0x, wider in using all 32 bits, so "FFFFFFFF" is
    // valid here.
    struct {
        const char* text;
        bool valid;
        uint32_t value;
    } cases[] = {
        {"0", true, 0}, {"aB9f", true, 0xAB9F}, {"FFFFFFFF", true, 0xFFFFFFFF}, {"00000001", true, 1},
        {"", false, 0}, {"123456789", false, 0}, {"0x10", false, 0}, {"1 ", false, 0}, {"-1", false, 0},
        {"G", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A value that no case yields, so a failed parse that writes to it shows.
        uint32_t value = 12345;
        EXPECT_EQ(ParseHexDigits(c.text, &value), c.valid);
        EXPECT_EQ(value, c.valid ? c.value : 12345u) << "untouched when not read";
    }
}

TEST(HexTextTest, AppendHexWritesAtLeastTheDigitsAsked)
{
    // minDigits pads but does not cut: 0x1F with 4 gives "001F", 0x10FFFF with 4 keeps its six
    // digits.
    struct {
        uint32_t value;
        int minDigits;
        const char* text;
    } cases[] = {
        {0, 4, "0000"}, {0xABCD, 4, "ABCD"}, {0x1F, 2, "1F"}, {0x1F, 4, "001F"}, {0x10FFFF, 4, "10FFFF"},
        {0xFFFFFFFF, 1, "FFFFFFFF"}, {0x7, 1, "7"},
    };
    for (const auto& c : cases) {
        // Text already in the string must stay, as the function appends.
        std::string out = "=";
        AppendHex(c.value, c.minDigits, out);
        EXPECT_EQ(out, std::string("=") + c.text);
    }
}

TEST(HexTextTest, SpansPrintAndReadAsStartDashEnd)
{
    EXPECT_EQ(FormatSpan({0x94460, 0x9A17C}), "0094460-009A17C");
    ByteSpan span{};
    ASSERT_EQ(ParseSpan(FormatSpan({0x94460, 0x9A17C}), &span), SpanTextFault::None);
    EXPECT_EQ(span, (ByteSpan{0x94460, 0x9A17C}));
}

TEST(HexTextTest, ParseSpanNamesWhatIsWrong)
{
    // Blanks around either offset are allowed, a tab is not. Equal offsets count as Backwards, so
    // a span that reads is never empty.
    struct {
        const char* text;
        SpanTextFault fault;
        ByteSpan span; // what is read, where both offsets read
    } cases[] = {
        {"7C0000-800000", SpanTextFault::None, {0x7C0000, 0x800000}},
        {"0x100-0x200", SpanTextFault::None, {0x100, 0x200}},
        {" 100 - 201 ", SpanTextFault::None, {0x100, 0x201}},
        {"100", SpanTextFault::NoDash, {-1, -1}},
        {"", SpanTextFault::NoDash, {-1, -1}},
        {"100-", SpanTextFault::NotOffsets, {-1, -1}},
        {"-100", SpanTextFault::NotOffsets, {-1, -1}},
        {"x-200", SpanTextFault::NotOffsets, {-1, -1}},
        {"100-200-300", SpanTextFault::NotOffsets, {-1, -1}},
        {"100-\t200", SpanTextFault::NotOffsets, {-1, -1}},
        {"200-100", SpanTextFault::Backwards, {0x200, 0x100}},
        {"100-100", SpanTextFault::Backwards, {0x100, 0x100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Stays {-1, -1} unless both halves read: "100-" has a good start, yet nothing is stored.
        // A backwards span is stored, so a caller must look at the fault before using it.
        ByteSpan span = {-1, -1};
        EXPECT_EQ(ParseSpan(c.text, &span), c.fault);
        EXPECT_EQ(span, c.span);
    }
}

}  // namespace
