#include "editor/string_search.h"

#include "rom/char_table.h"
#include "rom/script_scan.h"

#include <cstring>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#endif

ScriptStringExtent CurrentString = {0, 0};

SearchPattern BuildSearchPattern(const char* text)
{
    SearchPattern pattern = {};
    int32_t n = 0;
    for (; n < SearchPatternCapacity && text[n] != '\0'; ++n) {
        pattern.bytes[2 * n] = TextToRomCode(static_cast<uint8_t>(text[n]));
        pattern.bytes[2 * n + 1] = 0;
    }
    pattern.length = n;
    return pattern;
}

// Bytes of image the scan rules out at once when none of their units is the
// pattern's first unit. A multiple of 2, so every block starts on a unit.
static const int32_t ScanBlockBytes = 128;

// Whether any unit of the block at `block` equals `unit` (both in the
// machine's own byte order). Most blocks of a cartridge hold no such unit, so
// this test decides the speed of a search; it runs near the speed of memchr.
#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
static bool BlockHoldsUnit(const uint8_t* block, uint16_t unit)
{
    const __m128i wanted = _mm_set1_epi16(static_cast<short>(unit));
    __m128i found = _mm_setzero_si128();
    for (int32_t i = 0; i < ScanBlockBytes; i += 64) {
        const __m128i* at = reinterpret_cast<const __m128i*>(block + i);
        __m128i a = _mm_cmpeq_epi16(_mm_loadu_si128(at), wanted);
        __m128i b = _mm_cmpeq_epi16(_mm_loadu_si128(at + 1), wanted);
        __m128i c = _mm_cmpeq_epi16(_mm_loadu_si128(at + 2), wanted);
        __m128i d = _mm_cmpeq_epi16(_mm_loadu_si128(at + 3), wanted);
        found = _mm_or_si128(found, _mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d)));
    }
    return _mm_movemask_epi8(found) != 0;
}
#else
static bool BlockHoldsUnit(const uint8_t* block, uint16_t unit)
{
    uint16_t found = 0;
    for (int32_t i = 0; i < ScanBlockBytes; i += 2) {
        uint16_t candidate;
        std::memcpy(&candidate, block + i, sizeof candidate);
        found |= static_cast<uint16_t>(candidate == unit ? 0xFFFF : 0);
    }
    return found != 0;
}
#endif

int32_t FindPattern(const RomImage& image, int32_t start, const SearchPattern& pattern)
{
    const int32_t n = pattern.length;
    if (n <= 0 || n > SearchPatternCapacity)
        return NoMatch;
    // Candidates are unit offsets; a candidate whose units would pass the end
    // of the image cannot match, as the image holds nothing there.
    int32_t p = start < 0 ? 0 : start + (start & 1);
    const int32_t lastCandidate = RomImageSize - 2 * n;
    uint16_t first;
    std::memcpy(&first, pattern.bytes, sizeof first);
    const uint8_t* bytes = image.bytes;
    // Blocks that lie wholly inside the image are ruled out at once.
    const int32_t lastBlock = RomImageSize - ScanBlockBytes;
    while (p <= lastCandidate) {
        while (p <= lastBlock && !BlockHoldsUnit(bytes + p, first))
            p += ScanBlockBytes;
        const int32_t blockEnd = p + ScanBlockBytes < lastCandidate + 2 ? p + ScanBlockBytes : lastCandidate + 2;
        for (; p < blockEnd; p += 2)
            if (bytes[p] == pattern.bytes[0] && bytes[p + 1] == 0 &&
                std::memcmp(bytes + p + 2, pattern.bytes + 2, 2 * (n - 1)) == 0)
                return p;
    }
    return NoMatch;
}

ScriptStringExtent LocateEnclosingString(const RomImage& image, int32_t matchOffset)
{
    ScriptStringExtent string;
    string.offset = FindStringStart(image, matchOffset);
    string.length = (FindStringEnd(image, string.offset) - string.offset) / 2;
    return string;
}

void BuildModifyText(const RomImage& image, const ScriptStringExtent& string,
                     char (&text)[ModifyTextCapacity])
{
    int32_t shown = string.length < MaxEditedLength ? string.length : MaxEditedLength;
    // Never past the image, whatever extent is passed.
    if (string.offset < 0 || string.offset > RomImageSize || shown < 0)
        shown = 0;
    else if (shown > (RomImageSize - string.offset) / 2)
        shown = (RomImageSize - string.offset) / 2;
    int32_t i = 0;
    for (; i < shown; ++i)
        text[i] = static_cast<char>(RomCodeToText(image.bytes[string.offset + 2 * i]));
    if (string.length <= MaxEditedLength)
        text[i++] = EndMarker;
    text[i] = '\0';
}
