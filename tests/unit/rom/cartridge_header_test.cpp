/*
 * Tests writing and checking a cartridge header. Headers made by WriteHeader are judged both by
 * HeaderProblem and by a sum computed here on its own, so a mistake common to writer and checker
 * would still show. The other tests damage a good header and expect HeaderProblem to return a
 * message, where an empty string means that there is no problem.
 */
#include "rom/cartridge_header.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace {

// The header's rule on its own: the bytes from the title to the checksum,
// the checksum and 0x19 add up to a multiple of 256.
bool SumsToZero(const std::vector<uint8_t>& image)
{
    // The end of the range is exclusive, so + 1 takes in the checksum byte itself. The 0u start
    // makes the sum an unsigned int, which does not wrap at 256.
    const unsigned sum = std::accumulate(image.begin() + HeaderStart, image.begin() + HeaderChecksumAt + 1, 0u);
    return (sum + 0x19) % 256 == 0;
}

TEST(CartridgeHeader, ChecksumMakesTheHeaderSumToZero)
{
    // Empty, exactly fitting and overlong fields, then bytes of 0xFF, which would spoil the sum if
    // they were added as signed chars.
    struct Case {
        const char* title;
        const char* gameCode;
        const char* maker;
    } const cases[] = {
        {"", "", ""},
        {"KESTOVARDEMO", "KVDE", "KV"},
        {"A TITLE LONGER THAN TWELVE", "CODE5", "MAKER"},
        {"\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", "\xFF\xFF\xFF\xFF", "\xFF\xFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The 0xAA fill makes a stray write next to the header, or a field that was not padded,
        // visible.
        std::vector<uint8_t> image(HeaderEnd, 0xAA);
        WriteHeader(image.data(), c.title, c.gameCode, c.maker);
        EXPECT_TRUE(SumsToZero(image));
        EXPECT_EQ(image[HeaderFixedAt], HeaderFixedValue);
        EXPECT_EQ(HeaderProblem(image.data(), image.size()), "");
        // The fields are cut or padded with zeros, the bytes around them kept.
        const std::string title(c.title);
        EXPECT_EQ(image[HeaderStart], title.empty() ? 0 : static_cast<uint8_t>(title[0]));
        // Byte 11 is the last of the title field: the overlong title is cut there, an empty one
        // leaves zero.
        EXPECT_EQ(image[HeaderStart + HeaderTitleBytes - 1], title.size() >= 12 ? static_cast<uint8_t>(title[11]) : 0);
        EXPECT_EQ(image[HeaderStart - 1], 0xAA);
        EXPECT_EQ(image[HeaderChecksumAt + 1], 0xAA);
    }
}

TEST(CartridgeHeader, AllZeroFieldsGiveTheKnownChecksum)
{
    std::vector<uint8_t> image(HeaderEnd, 0);
    image[HeaderFixedAt] = HeaderFixedValue;
    // -(0x96 + 0x19) modulo 256.
    EXPECT_EQ(HeaderChecksum(image.data()), 0x51);
}

TEST(CartridgeHeader, EveryChangedByteOfTheHeaderIsSeen)
{
    std::vector<uint8_t> image(HeaderEnd, 0);
    WriteHeader(image.data(), "KESTOVARDEMO", "KVDE", "KV");
    // Both ends are included. Flipping the lowest bit moves the sum by exactly one, so no position
    // can cancel out, the checksum's own included.
    for (size_t at = HeaderStart; at <= HeaderChecksumAt; ++at) {
        SCOPED_TRACE(at);
        std::vector<uint8_t> changed = image;
        changed[at] ^= 0x01;
        EXPECT_NE(HeaderProblem(changed.data(), changed.size()), "");
    }
    // The bytes after the checksum are not counted.
    image[HeaderChecksumAt + 1] ^= 0xFF;
    EXPECT_EQ(HeaderProblem(image.data(), image.size()), "");
}

TEST(CartridgeHeader, ProblemsNameWhatIsWrong)
{
    std::vector<uint8_t> image(HeaderEnd, 0);
    WriteHeader(image.data(), "T", "CODE", "MK");
    EXPECT_EQ(HeaderProblem(image.data(), HeaderEnd - 1), "191 bytes hold no cartridge header (it ends at byte 192)");
    std::vector<uint8_t> unfixed = image;
    // This upsets the sum as well, so the expected message also shows that the fixed byte is
    // checked before the checksum.
    unfixed[HeaderFixedAt] = 0;
    EXPECT_EQ(HeaderProblem(unfixed.data(), unfixed.size()), "no cartridge header: byte 0xB2 is 0x00, not 0x96");
    std::vector<uint8_t> wrong = image;
    // Only the stored checksum changes, so the computed value in the message is still the one in
    // image. The cast wraps 0xFF to 0.
    wrong[HeaderChecksumAt] = static_cast<uint8_t>(image[HeaderChecksumAt] + 1);
    char expected[96];
    std::snprintf(expected, sizeof expected, "the cartridge header's checksum is 0x%02X; its bytes give 0x%02X",
                  wrong[HeaderChecksumAt], image[HeaderChecksumAt]);
    EXPECT_EQ(HeaderProblem(wrong.data(), wrong.size()), expected);
}

}  // namespace
