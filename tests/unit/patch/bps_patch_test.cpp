#include "patch/bps_patch.h"

#include "patch/crc32.h"
#include "tests/unit/patch/mgba_peer.h"
#include "tests/unit/patch/patch_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using patch_testing::ApplyWithMgba;
using patch_testing::Bytes;
using patch_testing::CountBpsActions;
using patch_testing::EditedPairs;
using patch_testing::ResealBps;
using patch_testing::SealBps;
using patch_testing::Text;

std::string Hex8(uint32_t value)
{
    char text[9];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(value));
    return text;
}

TEST(BpsPatch, RoundTripsTheImagePairsWithSmallPatches)
{
    // The most a good patch needs: the bytes no copy can give (new strings,
    // inserted noise), plus some room for the actions. A linear encoder
    // (SourceRead and TargetRead only) fails every bound after an insertion,
    // a deletion or a cleared stretch.
    struct Case {
        const char* name;
        size_t maxPatchSize;
    } cases[] = {
        {"demo", 8 << 10},
        {"scattered_strings", 16 << 10},
        {"long_run", 2 << 10},
        {"grown", (64 << 10) + (128 << 10) + (8 << 10)},
        {"shrunk", 8 << 10},
        {"cut_short", 1 << 10},
        {"appended", (1 << 20) + (8 << 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ImagePair* pair = nullptr;
        for (const auto& named : EditedPairs())
            if (named.name == c.name)
                pair = &named.pair;
        ASSERT_NE(nullptr, pair);
        const PatchResult patch = CreateBpsPatch(pair->source, pair->target);
        ASSERT_TRUE(patch.ok) << patch.error;
        EXPECT_LE(patch.output.size(), c.maxPatchSize);
        const PatchResult applied = ApplyBpsPatch(patch.output, pair->source);
        ASSERT_TRUE(applied.ok) << applied.error;
        EXPECT_TRUE(applied.output == pair->target);
    }
}

TEST(BpsPatch, EncoderFindsEveryKindOfCopy)
{
    // A moved string needs SourceCopy, a cleared stretch TargetCopy, and the
    // rest SourceRead and TargetRead; each pair shows one of them.
    struct Case {
        const char* name;
        int action;  // 0 SourceRead, 1 TargetRead, 2 SourceCopy, 3 TargetCopy
    } cases[] = {
        {"scattered_strings", 0}, {"scattered_strings", 1}, {"scattered_strings", 2},
        {"long_run", 3}, {"grown", 2}, {"shrunk", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " action " + std::to_string(c.action));
        for (const auto& named : EditedPairs()) {
            if (named.name != c.name)
                continue;
            const PatchResult patch = CreateBpsPatch(named.pair.source, named.pair.target);
            ASSERT_TRUE(patch.ok);
            EXPECT_GT(CountBpsActions(patch.output).counts[c.action], 0);
        }
    }
}

TEST(BpsPatch, FindsCopiesDeepInsideNewBytes)
{
    // Long stretches of new bytes are searched at spaced positions. Copies
    // of the source placed among them, at odd and even source offsets and
    // after ever longer runs of new bytes, must still be found whole: an
    // even spacing would miss every copy of the other parity, and a copy
    // found part way in must be extended back to its first byte.
    std::mt19937 random(11);
    const auto noise = [&](size_t count) {
        std::vector<uint8_t> bytes(count);
        for (uint8_t& byte : bytes)
            byte = static_cast<uint8_t>(random());
        return bytes;
    };
    const std::vector<uint8_t> source = noise(1 << 20);
    std::vector<uint8_t> target;
    size_t newBytes = 0;
    int copies = 0;
    for (size_t gap : {size_t{4} << 10, size_t{64} << 10, size_t{256} << 10}) {
        for (size_t from : {size_t{1001}, size_t{300000}, size_t{777776}}) {
            const std::vector<uint8_t> fresh = noise(gap);
            target.insert(target.end(), fresh.begin(), fresh.end());
            newBytes += fresh.size();
            // Another source stretch each time, so no copy repeats the target.
            const size_t at = from + gap;
            target.insert(target.end(), source.begin() + at, source.begin() + at + 256);
            ++copies;
        }
    }
    const PatchResult patch = CreateBpsPatch(source, target);
    ASSERT_TRUE(patch.ok);
    // Each copy costs a few bytes of actions, never its 256 bytes.
    EXPECT_LE(patch.output.size(), newBytes + 16 * copies + 64);
    EXPECT_EQ(copies, CountBpsActions(patch.output).counts[2]);
    const PatchResult applied = ApplyBpsPatch(patch.output, source);
    ASSERT_TRUE(applied.ok) << applied.error;
    EXPECT_TRUE(applied.output == target);
}

TEST(BpsPatch, RoundTripsSmallAndEmptyFiles)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> source;
        std::vector<uint8_t> target;
    } cases[] = {
        {"both empty", {}, {}},
        {"empty target", Text("something"), {}},
        {"empty source", {}, Text("new file new file new file")},
        {"identical", Text("identical bytes"), Text("identical bytes")},
        {"one byte changed", Text("abcdefgh"), Text("abcdXfgh")},
        {"run of one byte", Text("x"), std::vector<uint8_t>(1000, 'x')},
        {"reversed halves", Text("0123456789abcdefghij0123456789ABCDEFGHIJ"),
         Text("0123456789ABCDEFGHIJ0123456789abcdefghij")},
        {"target shorter than the window", Text("abcdefghijklmnop"), Text("abc")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PatchResult patch = CreateBpsPatch(c.source, c.target, "note");
        ASSERT_TRUE(patch.ok) << patch.error;
        const PatchResult applied = ApplyBpsPatch(patch.output, c.source);
        ASSERT_TRUE(applied.ok) << applied.error;
        EXPECT_EQ(c.target, applied.output);
    }
}

TEST(BpsPatch, HeaderHoldsSizesAndMetadata)
{
    const std::vector<uint8_t> source(300, 'a');
    const std::vector<uint8_t> target(5, 'b');
    const PatchResult patch = CreateBpsPatch(source, target, "Übersetzung 1.0");
    ASSERT_TRUE(patch.ok);
    // 300 = 0x2C + 128 + 1 * 128: the low seven bits, then one more place.
    const std::vector<uint8_t> expected = Bytes({'B', 'P', 'S', '1', 0x2C, 0x81, 0x85, 0x90});
    ASSERT_GE(patch.output.size(), expected.size());
    EXPECT_EQ(expected, std::vector<uint8_t>(patch.output.begin(), patch.output.begin() + expected.size()));
    const std::string metadata(patch.output.begin() + 8, patch.output.begin() + 8 + 16);
    EXPECT_EQ("Übersetzung 1.0", metadata);
}

// Source "ABCDEFGH" and a patch written by hand from the format description
// that uses all four actions, both copy directions, an overlapping
// TargetCopy and a two-byte number.
const std::vector<uint8_t> HandSource = Text("ABCDEFGH");
std::vector<uint8_t> HandTarget()
{
    std::vector<uint8_t> target = Text("ABxyzFGHABxyBCCCCCC");
    for (int i = 0; i < 200; ++i)
        target.push_back(static_cast<uint8_t>(i));
    return target;
}

std::vector<uint8_t> HandPatch()
{
    std::vector<uint8_t> patch = Bytes({
        'B', 'P', 'S', '1',
        0x88,              // source size 8
        0x5B, 0x80,        // target size 219 = 0x5B + 128
        0x80,              // no metadata
        0x84,              // SourceRead 2: "AB"
        0x89, 'x', 'y', 'z',  // TargetRead 3
        0x8A, 0x8A,        // SourceCopy 3 from +5: "FGH"
        0x8F, 0x80,        // TargetCopy 4 from +0: "ABxy"
        0x86, 0x8F,        // SourceCopy 2 from 8 - 7 = 1: "BC"
        0x93, 0x92,        // TargetCopy 5 from 4 + 9 = 13: the "C" just written, repeated
        0x1D, 0x85,        // TargetRead 200: (199 << 2 | 1) = 797 = 0x1D + 128 + 5 * 128
    });
    for (int i = 0; i < 200; ++i)
        patch.push_back(static_cast<uint8_t>(i));
    SealBps(patch, HandSource, HandTarget());
    return patch;
}

TEST(BpsPatch, AppliesAHandWrittenPatchWithAllFourActions)
{
    const PatchResult applied = ApplyBpsPatch(HandPatch(), HandSource);
    ASSERT_TRUE(applied.ok) << applied.error;
    EXPECT_EQ(HandTarget(), applied.output);
}

TEST(BpsPatch, AnImageAlreadyPatchedIsNamedSoNotAnotherImage)
{
    const std::vector<uint8_t> target = HandTarget();
    const PatchResult applied = ApplyBpsPatch(HandPatch(), target);
    ASSERT_FALSE(applied.ok);
    EXPECT_TRUE(applied.output.empty());
    EXPECT_EQ(applied.error, "this image is already what this patch makes (CRC32 " +
                                 Hex8(Crc32(target.data(), target.size())) +
                                 "): it was patched before, so there is nothing to apply");
}

TEST(BpsPatch, RefusesAPatchForAnotherImageNamingBothCrcs)
{
    const std::vector<uint8_t> other = Text("ABCDEFGX");
    const PatchResult applied = ApplyBpsPatch(HandPatch(), other);
    ASSERT_FALSE(applied.ok);
    EXPECT_TRUE(applied.output.empty());
    EXPECT_NE(std::string::npos, applied.error.find("this patch is for another image"));
    EXPECT_NE(std::string::npos, applied.error.find(Hex8(Crc32(HandSource.data(), HandSource.size()))));
    EXPECT_NE(std::string::npos, applied.error.find(Hex8(Crc32(other.data(), other.size()))));
}

// A hand-written patch on HandSource: header bytes, body, then sealed with
// the CRCs of HandSource and `target`.
std::vector<uint8_t> Sealed(std::vector<uint8_t> patch, const std::vector<uint8_t>& target = Text("AB"))
{
    SealBps(patch, HandSource, target);
    return patch;
}

TEST(BpsPatch, RefusesEachCorruption)
{
    std::vector<uint8_t> flipped = HandPatch();
    flipped[10] ^= 0x20;  // a TargetRead byte, CRC left as it was
    std::vector<uint8_t> wrongTarget = HandPatch();
    wrongTarget[10] ^= 0x20;
    ResealBps(wrongTarget);
    std::vector<uint8_t> cutBody = HandPatch();
    cutBody.erase(cutBody.end() - 12 - 50, cutBody.end() - 12);
    ResealBps(cutBody);
    std::vector<uint8_t> bigSource = Bytes({'B', 'P', 'S', '1', 0x89, 0x82, 0x80, 0x80});  // source size 9
    bigSource = Sealed(bigSource);

    struct Case {
        const char* name;
        std::vector<uint8_t> patch;
        const char* error;
    } cases[] = {
        {"empty file", {}, "not a BPS patch"},
        {"other magic", Sealed(Bytes({'B', 'P', 'S', '2', 0x88, 0x82, 0x80, 0x81, 'A', 'B'})), "not a BPS patch"},
        {"too short for the footer", Bytes({'B', 'P', 'S', '1', 0x88, 0x82, 0x80, 0, 0, 0, 0}), "truncated"},
        {"patch CRC wrong", flipped, "should have CRC32"},
        {"target CRC wrong", wrongTarget, "the patched image is wrong"},
        {"body cut short", cutBody, "damaged"},
        {"source size differs", bigSource, "for a file of 9 bytes, the image has 8 bytes"},
        {"header number never ends", Sealed(Bytes({'B', 'P', 'S', '1', 0x88, 0x01, 0x01, 0x01})), "header ends early"},
        {"header number overflows 64 bits",
         Sealed(Bytes({'B', 'P', 'S', '1', 0x88, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x81, 0x80})),
         "too large"},
        {"4 GiB target", Sealed(Bytes({'B', 'P', 'S', '1', 0x88, 0x00, 0x7F, 0x7E, 0x7E, 0x8E, 0x80})),
         "more than the 256 MiB limit"},
        {"metadata longer than the patch", Sealed(Bytes({'B', 'P', 'S', '1', 0x88, 0x82, 0xFF, 'x'})), "metadata runs past"},
        {"action past the target's end", Sealed(Bytes({'B', 'P', 'S', '1', 0x88, 0x82, 0x80, 0x88})),
         "writes past the target's end"},
        {"SourceRead past the source's end",
         Sealed(Bytes({'B', 'P', 'S', '1', 0x88, 0x8A, 0x80, 0x9C, 0x84}), Text("ABCDEFGHxx")),
         "SourceRead reads past"},
        {"TargetRead past the patch's end", Sealed(Bytes({'B', 'P', 'S', '1', 0x88, 0x82, 0x80, 0x85, 'A'})),
         "TargetRead runs past"},
        {"SourceCopy before the source's start", Sealed(Bytes({'B', 'P', 'S', '1', 0x88, 0x82, 0x80, 0x86, 0x83})),
         "SourceCopy reads outside"},
        {"SourceCopy past the source's end", Sealed(Bytes({'B', 'P', 'S', '1', 0x88, 0x82, 0x80, 0x86, 0x8E})),
         "SourceCopy reads outside"},
        {"TargetCopy of bytes not yet written", Sealed(Bytes({'B', 'P', 'S', '1', 0x88, 0x82, 0x80, 0x87, 0x80})),
         "TargetCopy reads outside"},
        {"TargetCopy ahead of the output", Sealed(Bytes({'B', 'P', 'S', '1', 0x88, 0x83, 0x80, 0x80, 0x87, 0x82})),
         "TargetCopy reads outside"},
        {"copy offset never ends", Sealed(Bytes({'B', 'P', 'S', '1', 0x88, 0x82, 0x80, 0x86, 0x01})), "copy offset"},
        {"target not complete", Sealed(Bytes({'B', 'P', 'S', '1', 0x88, 0x82, 0x80, 0x80})), "writes 1 of the target's 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PatchResult applied = ApplyBpsPatch(c.patch, HandSource);
        EXPECT_FALSE(applied.ok);
        EXPECT_TRUE(applied.output.empty());
        EXPECT_NE(std::string::npos, applied.error.find(c.error)) << applied.error;
    }
}

TEST(BpsPatch, ADamagedPatchSaysSoWhateverImageItIsGiven)
{
    // A real patch of the demo pair, damaged as downloads and copies damage
    // files. Before the patch's own checks came first, a cut file was taken
    // for a patch of another image: its last bytes, read as the footer, are
    // no source CRC.
    const ImagePair* demo = nullptr;
    for (const auto& named : EditedPairs())
        if (named.name == "demo")
            demo = &named.pair;
    ASSERT_NE(nullptr, demo);
    const PatchResult made = CreateBpsPatch(demo->source, demo->target);
    ASSERT_TRUE(made.ok);
    const std::vector<uint8_t>& whole = made.output;
    ASSERT_GT(whole.size(), 1000u);
    const auto cut = [&](size_t size) { return std::vector<uint8_t>(whole.begin(), whole.begin() + size); };
    const auto changed = [&](size_t at) {
        std::vector<uint8_t> bytes = whole;
        bytes[at] ^= 0x01;
        return bytes;
    };
    const char* const checksum = "damaged (its checksum does not match; truncated or changed)";
    struct Case {
        const char* name;
        std::vector<uint8_t> patch;
        const char* error;
    } cases[] = {
        {"first 1000 bytes", cut(1000), checksum},
        {"last byte missing", cut(whole.size() - 1), checksum},
        // The footer gone whole: the target CRC is read as the patch's.
        {"footer missing", cut(whole.size() - 12), checksum},
        {"header and footer only just fit", cut(19), checksum},
        {"too short for a header and the footer", cut(18), "damaged (truncated)"},
        {"a body byte changed", changed(whole.size() / 2), checksum},
        // The source CRC is under the patch's own CRC too.
        {"the source CRC changed", changed(whole.size() - 12), checksum},
        {"the patch CRC changed", changed(whole.size() - 1), checksum},
    };
    // Another image: neither the patch's source nor its target (that one is already patched).
    const std::vector<uint8_t> otherImage = [&] {
        std::vector<uint8_t> image = demo->target;
        image[0] ^= 0xFF;
        return image;
    }();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::vector<uint8_t>* image : {&demo->source, &otherImage}) {
            const PatchResult applied = ApplyBpsPatch(c.patch, *image);
            EXPECT_FALSE(applied.ok);
            EXPECT_TRUE(applied.output.empty());
            EXPECT_NE(std::string::npos, applied.error.find(c.error)) << applied.error;
            EXPECT_EQ(std::string::npos, applied.error.find("another image")) << applied.error;
        }
    }
    // The whole patch on the other image is the image's fault, and says so.
    const PatchResult wrongImage = ApplyBpsPatch(whole, otherImage);
    EXPECT_NE(std::string::npos, wrongImage.error.find("this patch is for another image")) << wrongImage.error;
    EXPECT_TRUE(ApplyBpsPatch(whole, demo->source).ok);
}

TEST(BpsPatch, ReadBpsHeaderReadsWhatTheApplyReads)
{
    // patch info and patch apply read a header through the same reader: what
    // it gives is what the patch was made of, and a patch broken before its
    // actions is refused by both in the same words.
    BpsHeader header;
    std::string error;
    const std::vector<uint8_t> hand = HandPatch();
    ASSERT_TRUE(ReadBpsHeader(hand, &header, &error)) << error;
    const std::vector<uint8_t> target = HandTarget();
    EXPECT_EQ(header.sourceSize, 8u);
    EXPECT_EQ(header.targetSize, 219u);
    EXPECT_EQ(header.metadata, "");
    EXPECT_EQ(header.sourceCrc, Crc32(HandSource.data(), HandSource.size()));
    EXPECT_EQ(header.targetCrc, Crc32(target.data(), target.size()));
    EXPECT_EQ(header.patchCrc, Crc32(hand.data(), hand.size() - 4));
    const PatchResult withMetadata = CreateBpsPatch(HandSource, target, "fr 0.3");
    ASSERT_TRUE(withMetadata.ok);
    ASSERT_TRUE(ReadBpsHeader(withMetadata.output, &header, &error)) << error;
    EXPECT_EQ(header.metadata, "fr 0.3");

    std::vector<uint8_t> changed = hand;
    changed[5] ^= 0x01;
    struct Case {
        const char* name;
        std::vector<uint8_t> patch;
        const char* error;
    } cases[] = {
        {"empty file", {}, "not a BPS patch"},
        {"too short for a header and the footer", std::vector<uint8_t>(hand.begin(), hand.begin() + 18),
         "damaged (truncated)"},
        {"a header byte changed", changed, "damaged (its checksum does not match; truncated or changed)"},
        {"header number never ends", Sealed(Bytes({'B', 'P', 'S', '1', 0x88, 0x01, 0x01, 0x01})), "header ends early"},
        {"metadata longer than the patch", Sealed(Bytes({'B', 'P', 'S', '1', 0x88, 0x82, 0xFF, 'x'})), "metadata runs past"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        error.clear();
        EXPECT_FALSE(ReadBpsHeader(c.patch, &header, &error));
        EXPECT_NE(std::string::npos, error.find(c.error)) << error;
        EXPECT_EQ(ApplyBpsPatch(c.patch, HandSource).error, error);
    }
}

TEST(BpsPatch, ChecksTheSourceBeforeTheRestOfTheHeader)
{
    // A patch whose header is also broken still says first that it belongs
    // to another image, as that is the user's mistake to fix.
    const std::vector<uint8_t> patch = Sealed(Bytes({'B', 'P', 'S', '1', 0x01, 0x01, 0x01}));
    const PatchResult applied = ApplyBpsPatch(patch, Text("other"));
    ASSERT_FALSE(applied.ok);
    EXPECT_NE(std::string::npos, applied.error.find("this patch is for another image")) << applied.error;
}

// A patcher no one here wrote must give the target byte for byte.
TEST(BpsPatch, LibmgbaAppliesOurPatches)
{
    for (const auto& named : EditedPairs()) {
        SCOPED_TRACE(named.name);
        const PatchResult patch = CreateBpsPatch(named.pair.source, named.pair.target, "kestovar");
        ASSERT_TRUE(patch.ok) << patch.error;
        std::vector<uint8_t> output;
        std::string reason;
        ASSERT_TRUE(ApplyWithMgba(patch.output, named.pair.source, &output, &reason)) << reason;
        EXPECT_EQ(named.pair.target.size(), output.size());
        EXPECT_TRUE(output == named.pair.target);
    }
}

}  // namespace
