/*
 * Turns offsets and spans into hex text and back. Writing ends in AppendHex and reading in
 * ParseHexDigits, with the span functions built on the offset ones. A parser that cannot read its
 * text leaves the caller's value untouched.
 */
#include "translation/hex_text.h"

#include "rom/script_pages.h"

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool ParseHexDigits(std::string_view digits, uint32_t* value)
{
    // Eight digits fill 32 bits, so the loop below cannot overflow.
    if (digits.empty() || digits.size() > 8)
        return false;
    uint32_t read = 0;
    for (char c : digits) {
        const int digit = HexDigitValue(c);
        if (digit < 0)
            return false;
        read = read * 16 + static_cast<uint32_t>(digit);
    }
    *value = read;
    return true;
}

void AppendHex(uint32_t value, int minDigits, std::string& out)
{
    static const char Digits[] = "0123456789ABCDEF";
    int digits = minDigits;
    // 0x12345678 with minDigits 7 still has 1 left after a shift by 28, so it gets 8 digits.
    // Testing digits < 8 first keeps the shift under 32, past which it is undefined.
    while (digits < 8 && (value >> (4 * digits)) != 0)
        ++digits;
    for (int digit = digits - 1; digit >= 0; --digit)
        out += Digits[(value >> (4 * digit)) & 0xF];
}

std::string FormatOffset(int32_t offset)
{
    std::string text;
    AppendOffset(offset, text);
    return text;
}

void AppendOffset(int32_t offset, std::string& out)
{
    AppendHex(static_cast<uint32_t>(offset), OffsetDigitCount, out);
}

bool ParseOffset(std::string_view text, int32_t* offset)
{
    // A bare "0x" keeps its prefix and then fails on the x.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.remove_prefix(2);
    uint32_t value = 0;
    // 80000000 parses as eight digits but would not fit int32_t.
    if (!ParseHexDigits(text, &value) || value > 0x7FFFFFFF)
        return false;
    *offset = static_cast<int32_t>(value);
    return true;
}

std::string FormatSpan(const ByteSpan& span)
{
    return FormatOffset(span.start) + "-" + FormatOffset(span.end);
}

static std::string_view WithoutSpaces(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

SpanTextFault ParseSpan(std::string_view text, ByteSpan* span)
{
    // A second dash falls into the end half, which then fails as NotOffsets.
    const size_t dash = text.find('-');
    if (dash == std::string_view::npos)
        return SpanTextFault::NoDash;
    ByteSpan read = {0, 0};
    if (!ParseOffset(WithoutSpaces(text.substr(0, dash)), &read.start) ||
        !ParseOffset(WithoutSpaces(text.substr(dash + 1)), &read.end))
        return SpanTextFault::NotOffsets;
    *span = read;
    return read.start < read.end ? SpanTextFault::None : SpanTextFault::Backwards;
}
