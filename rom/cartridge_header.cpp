/*
 * Checks and writes the cartridge header. Both ways go through HeaderChecksum, so a header that
 * WriteHeader wrote passes HeaderProblem, given at least HeaderEnd bytes.
 */
#include "rom/cartridge_header.h"

#include <cstdio>

uint8_t HeaderChecksum(const uint8_t* image)
{
    unsigned sum = 0;
    for (size_t at = HeaderStart; at < HeaderChecksumAt; ++at)
        sum += image[at];
    // Unsigned wrap-around keeps the low byte right: a sum of 0x96 gives 0x51, as 0x96 + 0x19 +
    // 0x51 = 0x100.
    return static_cast<uint8_t>(0u - sum - 0x19u);
}

std::string HeaderProblem(const uint8_t* image, size_t size)
{
    char text[96];
    // The size comes first because the checks below read up to HeaderChecksumAt.
    if (size < HeaderEnd) {
        std::snprintf(text, sizeof text, "%zu bytes hold no cartridge header (it ends at byte %zu)", size, HeaderEnd);
        return text;
    }
    if (image[HeaderFixedAt] != HeaderFixedValue) {
        std::snprintf(text, sizeof text, "no cartridge header: byte 0x%02zX is 0x%02X, not 0x%02X", HeaderFixedAt,
                      image[HeaderFixedAt], HeaderFixedValue);
        return text;
    }
    const uint8_t expected = HeaderChecksum(image);
    if (image[HeaderChecksumAt] != expected) {
        std::snprintf(text, sizeof text, "the cartridge header's checksum is 0x%02X; its bytes give 0x%02X",
                      image[HeaderChecksumAt], expected);
        return text;
    }
    return {};
}

static void WriteField(uint8_t* image, size_t at, size_t bytes, const std::string& text)
{
    for (size_t i = 0; i < bytes; ++i)
        image[at + i] = i < text.size() ? static_cast<uint8_t>(text[i]) : 0;
}

void WriteHeader(uint8_t* image, const std::string& title, const std::string& gameCode, const std::string& maker)
{
    WriteField(image, HeaderStart, HeaderTitleBytes, title);
    WriteField(image, HeaderGameCodeAt, HeaderGameCodeBytes, gameCode);
    WriteField(image, HeaderMakerAt, HeaderMakerBytes, maker);
    image[HeaderFixedAt] = HeaderFixedValue;
    // Last, as the sum covers the fields above, and also bytes 0xB3 to 0xBC, which are left as
    // they were and must be set beforehand.
    image[HeaderChecksumAt] = HeaderChecksum(image);
}
