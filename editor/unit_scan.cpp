#include "editor/unit_scan.h"

#include <cstring>

// The widest vector compare the compiler and processor offer: AVX2 chosen at
// run time where the compiler can build it beside the baseline, else SSE2
// where the target always has it, else plain code the compiler vectorises.
// UNIT_SCAN_NO_AVX2 and UNIT_SCAN_NO_SSE2 build the narrower ones, so that
// each can be tested on any machine.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(UNIT_SCAN_NO_AVX2)
#define UNIT_SCAN_AVX2 1
#include <immintrin.h>
#endif
#if (defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)) && \
    !defined(UNIT_SCAN_NO_SSE2)
#define UNIT_SCAN_SSE2 1
#include <emmintrin.h>
#endif

#if UNIT_SCAN_AVX2
__attribute__((target("avx2"))) static int32_t SkipBlocksAvx2(const uint8_t* bytes, int32_t p, int32_t lastBlock,
                                                               uint16_t unit)
{
    const __m256i wanted = _mm256_set1_epi16(static_cast<short>(unit));
    for (; p <= lastBlock; p += UnitScanBlockBytes) {
        const __m256i* at = reinterpret_cast<const __m256i*>(bytes + p);
        __m256i a = _mm256_cmpeq_epi16(_mm256_loadu_si256(at), wanted);
        __m256i b = _mm256_cmpeq_epi16(_mm256_loadu_si256(at + 1), wanted);
        __m256i c = _mm256_cmpeq_epi16(_mm256_loadu_si256(at + 2), wanted);
        __m256i d = _mm256_cmpeq_epi16(_mm256_loadu_si256(at + 3), wanted);
        if (_mm256_movemask_epi8(_mm256_or_si256(_mm256_or_si256(a, b), _mm256_or_si256(c, d))) != 0)
            break;
    }
    return p;
}
static_assert(UnitScanBlockBytes == 4 * 32, "one AVX2 step is one block");
#endif

#if UNIT_SCAN_SSE2
static int32_t SkipBlocksBaseline(const uint8_t* bytes, int32_t p, int32_t lastBlock, uint16_t unit)
{
    const __m128i wanted = _mm_set1_epi16(static_cast<short>(unit));
    for (; p <= lastBlock; p += UnitScanBlockBytes) {
        __m128i found = _mm_setzero_si128();
        for (int32_t i = 0; i < UnitScanBlockBytes; i += 16) {
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + p + i));
            found = _mm_or_si128(found, _mm_cmpeq_epi16(units, wanted));
        }
        if (_mm_movemask_epi8(found) != 0)
            break;
    }
    return p;
}
#else
static int32_t SkipBlocksBaseline(const uint8_t* bytes, int32_t p, int32_t lastBlock, uint16_t unit)
{
    for (; p <= lastBlock; p += UnitScanBlockBytes) {
        // No early exit inside a block: the compiler turns it into wide compares.
        uint16_t found = 0;
        for (int32_t i = 0; i < UnitScanBlockBytes; i += 2) {
            uint16_t candidate;
            std::memcpy(&candidate, bytes + p + i, sizeof candidate);
            found |= static_cast<uint16_t>(candidate == unit ? 0xFFFF : 0);
        }
        if (found != 0)
            break;
    }
    return p;
}
#endif

int32_t SkipBlocksWithoutUnit(const uint8_t* bytes, int32_t p, int32_t lastBlock, uint16_t unit)
{
#if UNIT_SCAN_AVX2
    static const bool hasAvx2 = __builtin_cpu_supports("avx2");
    if (hasAvx2)
        return SkipBlocksAvx2(bytes, p, lastBlock, unit);
#endif
    return SkipBlocksBaseline(bytes, p, lastBlock, unit);
}
