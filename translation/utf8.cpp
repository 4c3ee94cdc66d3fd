/*
 * Checks, decodes and encodes UTF-8, converts it to and from UTF-16, and words its faults for
 * messages. DecodeUtf8At is the core: CheckUtf8 and Utf8ToUtf16 walk a text by the length it
 * returns, and on a length of 0 the first stops with a position while the second puts in a
 * replacement character and goes on. AppendUtf8 is the reverse step, which Utf16ToUtf8 uses for
 * each character. LooksLikeUtf16 works on raw bytes before any decoding, so that a text in the
 * wrong encoding can be named as such.
 */
#include "translation/utf8.h"

#include "translation/hex_text.h"

#include <algorithm>

namespace {

bool IsContinuation(uint8_t byte)
{
    // The mask keeps the top two bits; a continuation byte has 10 there, which is the range 0x80
    // to 0xBF.
    return (byte & 0xC0) == 0x80;
}

} // namespace

// The result is a view of the same bytes, so it lives no longer than they do. One mark is removed;
// a second would stay as a character.
std::string_view SkipUtf8Bom(std::string_view text)
{
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.remove_prefix(3);
    return text;
}

// The lead byte gives the length and the first bits, and each further byte adds six. E2 82 AC: 2,
// then 2 * 64 + 2 = 130, then 130 * 64 + 44 = 8364, which is U+20AC. On a return of 0, `codePoint`
// is left unwritten.
int DecodeUtf8At(std::string_view text, size_t at, char32_t* codePoint, const char** reason)
{
    // Gives `why` something to refer to when the caller wants no reason, so the branches below
    // assign without a test.
    const char* unused = nullptr;
    const char*& why = reason ? *reason : unused;
    const uint8_t lead = static_cast<uint8_t>(text[at]);
    if (lead < 0x80) {
        *codePoint = lead;
        return 1;
    }
    int length;
    char32_t value;
    // The least value that needs this length; anything below it has a shorter form.
    char32_t smallest;
    // C0 and C1 are left out because they could only spell values below 0x80: C1 BF would be 127.
    // Leads from F5 up would pass U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, smallest = 0x10000;
    } else {
        why = IsContinuation(lead) ? "a continuation byte without a lead byte"
            : (lead == 0xC0 || lead == 0xC1) ? "an overlong encoding"
                                             : "a byte that never occurs in UTF-8";
        return 0;
    }
    // Must come before the loop below, which reads `length` bytes without looking at the end. The
    // subtraction cannot wrap, since `at` is less than the size.
    if (text.size() - at < static_cast<size_t>(length)) {
        // A cut sequence at the end still reports a wrong byte first, if any.
        for (size_t i = at + 1; i < text.size(); ++i)
            if (!IsContinuation(static_cast<uint8_t>(text[i]))) {
                why = "a sequence cut short";
                return 0;
            }
        why = "a sequence cut short by the end of the text";
        return 0;
    }
    for (int i = 1; i < length; ++i) {
        const uint8_t byte = static_cast<uint8_t>(text[at + i]);
        if (!IsContinuation(byte)) {
            why = "a sequence cut short";
            return 0;
        }
        value = (value << 6) | (byte & 0x3F);
    }
    // The lead alone does not rule this out for three and four bytes: E0 9F BF gives 0x7FF, which
    // fits in two.
    if (value < smallest) {
        why = "an overlong encoding";
        return 0;
    }
    // ED A0 80 gives 0xD800, for example.
    if (value >= 0xD800 && value <= 0xDFFF) {
        why = "a surrogate, which UTF-8 never encodes";
        return 0;
    }
    // Reached through lead F4 alone: F4 90 80 80 gives 0x110000.
    if (value > 0x10FFFF) {
        why = "a value above U+10FFFF";
        return 0;
    }
    *codePoint = value;
    return length;
}

size_t CharacterCount(std::string_view text)
{
    size_t count = 0;
    // Adds 1 for a byte that is no continuation, else 0, so C3 A9 counts once. Nothing is
    // validated: a stray lead byte counts, a stray continuation byte does not.
    for (char c : text)
        count += !IsContinuation(static_cast<uint8_t>(c));
    return count;
}

bool IsControlCharacter(char32_t codePoint)
{
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F);
}

std::string CodePointName(char32_t codePoint)
{
    std::string name = "U+";
    AppendHex(static_cast<uint32_t>(codePoint), 4, name);
    return name;
}

// A character that is no control comes back as its code alone, as in "U+0041".
std::string DescribeControlCharacter(char32_t codePoint)
{
    static const char* const C0Names[32] = {
        "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "TAB", "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
        "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US",
    };
    std::string text = CodePointName(codePoint);
    // This test also keeps the index inside the 32 names.
    if (codePoint < 0x20)
        text += std::string(" (") + C0Names[codePoint] + ")";
    else if (codePoint == 0x7F)
        text += " (DEL)";
    else if (codePoint >= 0x80 && codePoint <= 0x9F)
        text += " (a C1 control)";
    return text;
}

// `bigEndian` is written only when the answer is true. Each return there uses the comma operator:
// it sets the order, then yields true.
bool LooksLikeUtf16(std::string_view text, bool* bigEndian)
{
    bool unused = false;
    bool& big = bigEndian ? *bigEndian : unused;
    // Neither FF nor FE occurs in valid UTF-8, so a mark cannot be mistaken for UTF-8 text.
    if (text.size() >= 2 && static_cast<uint8_t>(text[0]) == 0xFF && static_cast<uint8_t>(text[1]) == 0xFE)
        return big = false, true;
    if (text.size() >= 2 && static_cast<uint8_t>(text[0]) == 0xFE && static_cast<uint8_t>(text[1]) == 0xFF)
        return big = true, true;
    // Without a mark: the first few characters, ASCII each beside a NUL, in
    // one order throughout. UTF-8 text holds no NUL at all.
    const size_t pairs = std::min<size_t>(text.size() / 2, 8);
    // One pair is too little evidence; without a mark, four bytes are the least that can be
    // judged.
    if (pairs < 2)
        return false;
    // Order 0 takes the first byte of each pair as the character, order 1 the second. 'H' 0 'i' 0
    // fits order 0, little-endian; 0 'H' 0 'i' fits order 1, big-endian.
    for (int order = 0; order < 2; ++order) {
        bool all = true;
        for (size_t i = 0; i < pairs && all; ++i) {
            const uint8_t low = static_cast<uint8_t>(text[2 * i + order]);
            const uint8_t high = static_cast<uint8_t>(text[2 * i + 1 - order]);
            // Requiring a nonzero low byte keeps a run of NULs from passing, and means that both
            // orders can never fit the same text.
            all = high == 0 && low != 0 && low < 0x80;
        }
        if (all)
            return big = order == 1, true;
    }
    return false;
}

std::string Utf16Problem(std::string_view text)
{
    bool bigEndian = false;
    if (!LooksLikeUtf16(text, &bigEndian))
        return "";
    return std::string("the file is UTF-16 (") + (bigEndian ? "big" : "little") + "-endian); save it as UTF-8";
}

bool CheckUtf8(std::string_view text, Utf8Error* error)
{
    // Positions count from after the mark, so the first visible character is column 1.
    const std::string_view body = SkipUtf8Bom(text);
    int32_t line = 1;
    int32_t column = 1;
    size_t at = 0;
    while (at < body.size()) {
        const uint8_t byte = static_cast<uint8_t>(body[at]);
        // ASCII needs no decoding, and a line feed can only turn up here. A carriage return counts
        // as a column like any other character.
        if (byte < 0x80) {
            ++at;
            if (byte == '\n')
                ++line, column = 1;
            else
                ++column;
            continue;
        }
        char32_t codePoint;
        const char* reason = "";
        const int length = DecodeUtf8At(body, at, &codePoint, &reason);
        if (length == 0) {
            if (error)
                *error = Utf8Error{line, column, std::string("invalid UTF-8: ") + reason};
            return false;
        }
        at += static_cast<size_t>(length);
        // One column whatever the length in bytes: a bad byte right after C3 A9 at the start of a
        // line is reported at column 2.
        ++column;
    }
    return true;
}

// Each branch puts the highest bits in the lead byte and six in each byte after it. U+00E9: 0xE9
// >> 6 is 3, giving C3, and the low six bits are 0x29, giving A9.
void AppendUtf8(char32_t codePoint, std::string& out)
{
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

std::u16string Utf8ToUtf16(std::string_view text)
{
    std::u16string wide;
    // Enough for any input: one to three bytes make one unit, four make two, and a bad byte makes
    // one.
    wide.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        char32_t codePoint = 0;
        const int length = DecodeUtf8At(text, at, &codePoint);
        if (length == 0) {
            codePoint = 0xFFFD;
            // Steps over one byte only, so a good character right after a broken lead is kept: C3
            // 41 becomes U+FFFD and 'A'. A cut sequence of two bytes gives two replacements.
            ++at;
        } else {
            at += static_cast<size_t>(length);
        }
        if (codePoint >= 0x10000) {
            // U+1F600 leaves 0xF600; its upper ten bits, 0x3D, give D83D and its lower ten, 0x200,
            // give DE00.
            codePoint -= 0x10000;
            wide += static_cast<char16_t>(0xD800 + (codePoint >> 10));
            wide += static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
        } else {
            wide += static_cast<char16_t>(codePoint);
        }
    }
    return wide;
}

std::string Utf16ToUtf8(std::u16string_view text)
{
    std::string utf8;
    // A starting size, not a bound: a unit can take up to three bytes, and the string then grows.
    utf8.reserve(text.size());
    for (size_t at = 0; at < text.size(); ++at) {
        char32_t codePoint = text[at];
        // The test for a following unit comes before that unit is read, so a high surrogate at the
        // very end falls to the branch for lone ones.
        if (codePoint >= 0xD800 && codePoint < 0xDC00 && at + 1 < text.size() && text[at + 1] >= 0xDC00 &&
            text[at + 1] < 0xE000) {
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (text[at + 1] - 0xDC00);
            // Passes the low half; the loop's own step passes the high one.
            ++at;
        } else if (codePoint >= 0xD800 && codePoint < 0xE000) {
            codePoint = 0xFFFD;
        }
        AppendUtf8(codePoint, utf8);
    }
    return utf8;
}
