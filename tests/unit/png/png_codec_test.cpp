/*
 * Tests the PNG encoder and decoder in two ways: pictures go through both and must come back
 * unchanged, and files put together by hand reach what the encoder does not write or the decoder
 * must refuse. AppendChunk frames one chunk, PngOfData builds a file from filtered scanlines, and
 * RawPng adds the filter bytes to plain rows before calling it. Neither builder checks that the
 * data fits the header, and the refusal tests use that to make files that contradict themselves.
 * Several tests damage bytes at fixed offsets, so they depend on the exact chunk layout.
 */
#include "png/png_codec.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A small picture with a palette of four colours, two of them not opaque.
IndexedPicture FourColourPicture(int32_t width, int32_t height)
{
    // The pattern moves by one from row to row, so a shifted or repeated row is noticed. At width
    // 4 the first row is 0, 3, 2, 1 and the second 1, 0, 3, 2.
    IndexedPicture picture;
    picture.width = width;
    picture.height = height;
    picture.palette = {{0, 0, 0, 0}, {255, 255, 255, 255}, {80, 80, 80, 128}, {10, 200, 30, 255}};
    for (int32_t i = 0; i < width * height; ++i)
        picture.indices.push_back(static_cast<uint8_t>((i * 7 + i / width) % 4));
    return picture;
}

std::vector<uint8_t> Encode(const IndexedPicture& picture)
{
    std::vector<uint8_t> png;
    std::string error;
    // A failure is noted but does not stop the helper, because an ASSERT cannot be used in a
    // function that returns a value. The caller then gets whatever bytes there are.
    EXPECT_TRUE(EncodeIndexedPng(picture, &png, &error)) << error;
    return png;
}

void AppendBigEndian32(std::vector<uint8_t>* out, uint32_t value)
{
    // Highest byte first: 256 is written as 0, 0, 1, 0. The shift has to be signed, since the loop
    // ends when it reaches -8.
    for (int shift = 24; shift >= 0; shift -= 8)
        out->push_back(static_cast<uint8_t>(value >> shift));
}

void AppendChunk(std::vector<uint8_t>* out, const char* type, const std::vector<uint8_t>& data)
{
    // The length counts the data alone, while the CRC covers type and data, hence the joined
    // buffer. A chunk is therefore 12 bytes longer than its data, and an empty IEND is exactly 12.
    // `type` must have at least four characters.
    AppendBigEndian32(out, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out->insert(out->end(), typed.begin(), typed.end());
    AppendBigEndian32(out, static_cast<uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

// A PNG of the image data `filtered` (scanlines with their filter bytes,
// inflated), built chunk by chunk.
std::vector<uint8_t> PngOfData(uint32_t width, uint32_t height, uint8_t depth, uint8_t colourType,
                               const std::vector<uint8_t>& filtered,
                               const std::vector<std::pair<const char*, std::vector<uint8_t>>>& extra = {},
                               uint8_t interlace = 0)
{
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    AppendBigEndian32(&header, width);
    AppendBigEndian32(&header, height);
    // Completes the 13 bytes of the header; the two zeros are the compression and filter methods.
    // With its 12 bytes of framing IHDR takes bytes 8 to 32 of the file, so the next chunk starts
    // at 33.
    header.insert(header.end(), {depth, colourType, 0, 0, interlace});
    AppendChunk(&out, "IHDR", header);
    // Placed between IHDR and IDAT, where a palette and its transparency have to be, and in the
    // order given: PLTE has to be listed before tRNS.
    for (const auto& chunk : extra)
        AppendChunk(&out, chunk.first, chunk.second);
    // The worst case for this input. compress then sets packedSize to the real length, and without
    // the resize below the chunk would carry unused bytes at its end.
    uLongf packedSize = compressBound(static_cast<uLong>(filtered.size()));
    std::vector<uint8_t> packed(packedSize);
    EXPECT_EQ(Z_OK, compress(packed.data(), &packedSize, filtered.data(), static_cast<uLong>(filtered.size())));
    packed.resize(packedSize);
    AppendChunk(&out, "IDAT", packed);
    AppendChunk(&out, "IEND", {});
    return out;
}

// A PNG built chunk by chunk, for colour types and depths our encoder does
// not write: `rows` are the raw scanlines without their filter bytes.
std::vector<uint8_t> RawPng(uint32_t width, uint32_t height, uint8_t depth, uint8_t colourType,
                            const std::vector<std::vector<uint8_t>>& rows,
                            const std::vector<std::pair<const char*, std::vector<uint8_t>>>& extra = {})
{
    std::vector<uint8_t> filtered;
    for (const auto& row : rows) {
        // Filter type 0 leaves the bytes of a row as they are. The number of rows is not compared
        // with `height`, so a caller can leave some out.
        filtered.push_back(0);
        filtered.insert(filtered.end(), row.begin(), row.end());
    }
    return PngOfData(width, height, depth, colourType, filtered, extra);
}

bool Decode(const std::vector<uint8_t>& png, DecodedPng* out, std::string* error)
{
    // An empty vector is passed on as a size of zero, possibly with a null pointer; the "empty"
    // case of the refusal test relies on this being refused.
    return DecodePng(png.data(), png.size(), out, error);
}

bool SameColour(const PngColour& a, const PngColour& b)
{
    // Alpha counts as well, and so do the red, green and blue of a fully transparent colour.
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

TEST(PngCodec, IndexedPicturesComeBackWithTheirIndicesAndPalette)
{
    // Sizes that are no multiple of the pixels a byte holds catch row packing faults;
    // 2, 16 and 17 colours give depths 1, 4 and 8.
    struct Case {
        int32_t width, height;
        size_t colours;
    } cases[] = {{256, 128, 16}, {13, 5, 2}, {7, 3, 4}, {9, 2, 17}, {1, 1, 1}};
    // In the 13 x 5 case with one bit a pixel, a row needs 13 bits and fills two bytes with three
    // bits left over. A packer that ran on into the next row without padding would shift
    // everything after the first row.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " " + std::to_string(c.colours));
        IndexedPicture picture;
        picture.width = c.width;
        picture.height = c.height;
        // The entries all differ: even the 17th has red 16 * 15 = 240, which still fits a byte.
        // Entry 0 is transparent, so the palette's alpha has to survive too.
        for (size_t i = 0; i < c.colours; ++i)
            picture.palette.push_back(PngColour{static_cast<uint8_t>(i * 15), static_cast<uint8_t>(255 - i),
                                                static_cast<uint8_t>(i), static_cast<uint8_t>(i == 0 ? 0 : 255)});
        // The remainder keeps each index inside the palette, as the encoder demands.
        for (int32_t i = 0; i < c.width * c.height; ++i)
            picture.indices.push_back(static_cast<uint8_t>((i * 5 + i / 3) % c.colours));

        DecodedPng decoded;
        std::string error;
        ASSERT_TRUE(Decode(Encode(picture), &decoded, &error)) << error;
        EXPECT_EQ(c.width, decoded.width);
        EXPECT_EQ(c.height, decoded.height);
        ASSERT_TRUE(decoded.indexed);
        // Compares the indices and not just the colours, so a codec that reorders the palette
        // fails even if the picture looks the same.
        EXPECT_EQ(picture.indices, decoded.indices);
        ASSERT_EQ(picture.palette.size(), decoded.palette.size());
        for (size_t i = 0; i < picture.palette.size(); ++i)
            EXPECT_TRUE(SameColour(picture.palette[i], decoded.palette[i])) << "palette entry " << i;
        // An indexed picture is also given as plain colours, one for each index, looked up in the
        // palette.
        ASSERT_EQ(picture.indices.size(), decoded.pixels.size());
        for (size_t i = 0; i < decoded.pixels.size(); ++i)
            ASSERT_TRUE(SameColour(picture.palette[picture.indices[i]], decoded.pixels[i])) << "pixel " << i;
    }
}

TEST(PngCodec, ReadsTheSizeFromTheHeader)
{
    const std::vector<uint8_t> png = Encode(FourColourPicture(256, 128));
    // The 24 bytes passed below are the signature (8), the length and type of IHDR (4 + 4), and
    // width and height (4 + 4). The header's CRC is not among them, so reading the size cannot
    // depend on it.
    int32_t width = 0, height = 0;
    std::string error;
    // The header alone is enough: the size is known before any pixel.
    ASSERT_TRUE(ReadPngSize(png.data(), 24, &width, &height, &error)) << error;
    EXPECT_EQ(256, width);
    EXPECT_EQ(128, height);
}

TEST(PngCodec, RefusesPicturesItCannotWrite)
{
    IndexedPicture indexPastPalette = FourColourPicture(4, 4);
    // The palette has entries 0 to 3, so 4 is the first index past it.
    indexPastPalette.indices[5] = 4;
    IndexedPicture shortIndices = FourColourPicture(4, 4);
    // Leaves 15 indices for 16 pixels.
    shortIndices.indices.pop_back();
    IndexedPicture noPalette = FourColourPicture(4, 4);
    noPalette.palette.clear();
    const IndexedPicture cases[] = {indexPastPalette, shortIndices, noPalette, IndexedPicture{}};
    for (const IndexedPicture& picture : cases) {
        std::vector<uint8_t> png;
        std::string error;
        EXPECT_FALSE(EncodeIndexedPng(picture, &png, &error));
        EXPECT_FALSE(error.empty());
        // A refusal gives a reason and leaves the output empty, so no partial file is passed on.
        EXPECT_TRUE(png.empty());
    }
}

TEST(PngCodec, RgbPicturesComeBackPixelForPixel)
{
    // More colours than a palette holds, as a screen of the console may show.
    RgbPicture picture;
    picture.width = 240;
    picture.height = 160;
    // Red and green hold the low and high byte of i, which stays below 38400, so no two pixels
    // share a colour and a misplaced one is found. Pixel 300 is 44, 1, 92, the last from 300 * 37
    // = 11100 modulo 256.
    for (int32_t i = 0; i < picture.width * picture.height; ++i) {
        picture.rgb.push_back(static_cast<uint8_t>(i));
        picture.rgb.push_back(static_cast<uint8_t>(i >> 8));
        picture.rgb.push_back(static_cast<uint8_t>(i * 37));
    }
    std::vector<uint8_t> png;
    std::string error;
    ASSERT_TRUE(EncodeRgbPng(picture, &png, &error)) << error;
    DecodedPng decoded;
    ASSERT_TRUE(DecodePng(png.data(), png.size(), &decoded, &error)) << error;
    EXPECT_FALSE(decoded.indexed);
    ASSERT_EQ(decoded.width, picture.width);
    ASSERT_EQ(decoded.height, picture.height);
    for (size_t i = 0; i < decoded.pixels.size(); ++i) {
        const PngColour& c = decoded.pixels[i];
        // The source has no alpha, so the decoder has to supply 255. Comparing vectors makes a
        // failure print all four values.
        ASSERT_EQ((std::vector<uint8_t>{c.red, c.green, c.blue, c.alpha}),
                  (std::vector<uint8_t>{picture.rgb[3 * i], picture.rgb[3 * i + 1], picture.rgb[3 * i + 2], 255}))
            << "pixel " << i;
    }
    // A picture without pixels, or with bytes for fewer, is refused.
    RgbPicture shortPicture = picture;
    // One byte less than 240 * 160 * 3 = 115200.
    shortPicture.rgb.pop_back();
    for (const RgbPicture& bad : {RgbPicture{}, shortPicture}) {
        std::vector<uint8_t> none;
        EXPECT_FALSE(EncodeRgbPng(bad, &none, &error));
        EXPECT_TRUE(none.empty());
    }
}

TEST(PngCodec, ReadsEveryColourTypeAsRgba)
{
    struct Case {
        const char* name;
        uint8_t depth, colourType;
        std::vector<uint8_t> row; // one row of two pixels
        // Chunks placed before the image data. A tRNS for grey or RGB names one colour in 16-bit
        // samples, so {0x00, 0x40} makes the 8-bit grey 0x40 transparent. For a palette it lists
        // alphas from entry 0 on, and entries past its end are opaque.
        std::vector<std::pair<const char*, std::vector<uint8_t>>> extra;
        // In the palette case the byte 0x21 holds index 2 in its high half and index 1 in its low
        // half. Index 2 has no tRNS entry and comes out opaque as 7, 7, 7; index 1 has alpha 0.
        PngColour first, second;
    } cases[] = {
        {"grey 8", 8, 0, {0x00, 0xF8}, {}, {0, 0, 0, 255}, {248, 248, 248, 255}},
        // 2-bit grey 1 and 3 are 85 and 255.
        {"grey 2", 2, 0, {0x70}, {}, {85, 85, 85, 255}, {255, 255, 255, 255}},
        // 16-bit samples round to the nearest 8-bit value: 0x8080 is 128, 0x807F is 128.
        {"grey 16", 16, 0, {0x80, 0x80, 0x80, 0x7F}, {}, {128, 128, 128, 255}, {128, 128, 128, 255}},
        {"grey with tRNS", 8, 0, {0x40, 0x41}, {{"tRNS", {0x00, 0x40}}}, {64, 64, 64, 0}, {65, 65, 65, 255}},
        {"grey alpha 8", 8, 4, {0xE8, 0xFF, 0x10, 0x80}, {}, {232, 232, 232, 255}, {16, 16, 16, 128}},
        {"grey alpha 16", 16, 4, {0xE8, 0xE8, 0xFF, 0xFF, 0, 0, 0, 0}, {}, {232, 232, 232, 255}, {0, 0, 0, 0}},
        {"rgb 8", 8, 2, {1, 2, 3, 4, 5, 6}, {}, {1, 2, 3, 255}, {4, 5, 6, 255}},
        {"rgb 16", 16, 2, {0xFF, 0xFF, 0, 0, 0x10, 0x10, 1, 1, 2, 2, 3, 3}, {}, {255, 0, 16, 255}, {1, 2, 3, 255}},
        {"rgb with tRNS", 8, 2, {1, 2, 3, 4, 5, 6}, {{"tRNS", {0, 4, 0, 5, 0, 6}}}, {1, 2, 3, 255}, {4, 5, 6, 0}},
        {"rgba 8", 8, 6, {1, 2, 3, 4, 5, 6, 7, 255}, {}, {1, 2, 3, 4}, {5, 6, 7, 255}},
        {"rgba 16", 16, 6, {0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {},
         {0, 0, 0, 0}, {255, 255, 255, 255}},
        {"palette 4 with tRNS", 4, 3, {0x21}, {{"PLTE", {9, 9, 9, 1, 1, 1, 7, 7, 7}}, {"tRNS", {255, 0}}},
         {7, 7, 7, 255}, {1, 1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedPng decoded;
        std::string error;
        ASSERT_TRUE(Decode(RawPng(2, 1, c.depth, c.colourType, {c.row}, c.extra), &decoded, &error)) << error;
        ASSERT_EQ(2u, decoded.pixels.size());
        EXPECT_TRUE(SameColour(c.first, decoded.pixels[0]))
            << int(decoded.pixels[0].red) << "," << int(decoded.pixels[0].alpha);
        EXPECT_TRUE(SameColour(c.second, decoded.pixels[1]))
            << int(decoded.pixels[1].red) << "," << int(decoded.pixels[1].alpha);
        // Only colour type 3 carries a palette; the other types have to be reported as not
        // indexed.
        EXPECT_EQ(c.colourType == 3, decoded.indexed);
    }
}

TEST(PngCodec, SixteenBitSamplesRoundAsRoundedScaling)
{
    // Every 16-bit grey value once: each reads back as round(v * 255 / 65535),
    // the rule the Win32 build follows too.
    std::vector<std::vector<uint8_t>> rows(256);
    // Puts value v in row v / 256 and column v % 256, high byte first, so that pixel number v of
    // the decoded picture belongs to sample v. 0x1234 lands in row 0x12, column 0x34.
    for (uint32_t v = 0; v < 65536; ++v) {
        rows[v / 256].push_back(static_cast<uint8_t>(v >> 8));
        rows[v / 256].push_back(static_cast<uint8_t>(v));
    }
    DecodedPng decoded;
    std::string error;
    ASSERT_TRUE(Decode(RawPng(256, 256, 16, 0, rows), &decoded, &error)) << error;
    // Ties the decoder to ScaleSixteenBitSample for all values; the three fixed results after it
    // pin that function itself down.
    for (uint32_t v = 0; v < 65536; ++v)
        ASSERT_EQ(ScaleSixteenBitSample(static_cast<uint16_t>(v)), decoded.pixels[v].red) << v;
    // 65535 / 255 is 257, so the step from 0 to 1 lies at 128.5: 0x0080 is 128 and rounds down,
    // 0x0081 is 129 and rounds up.
    EXPECT_EQ(0, ScaleSixteenBitSample(0x0080));
    EXPECT_EQ(1, ScaleSixteenBitSample(0x0081));
    EXPECT_EQ(255, ScaleSixteenBitSample(0xFFFF));
}

TEST(PngCodec, RefusesFilesThatAreNoPngOrDamaged)
{
    const std::vector<uint8_t> good = Encode(FourColourPicture(64, 32));
    std::vector<uint8_t> badSignature = good;
    badSignature[1] = 'Q';
    std::vector<uint8_t> badHeaderCrc = good;
    // IHDR's data ends at byte 28 and its CRC takes bytes 29 to 32.
    badHeaderCrc[29] ^= 0xFF; // IHDR's CRC
    std::vector<uint8_t> badDataByte = good;
    // Counted from the end: 12 bytes of IEND and 4 of the CRC, so this is the fourth byte from the
    // end of the data. The CRC is left as it was and no longer matches.
    badDataByte[good.size() - 20] ^= 0x55; // inside IDAT's compressed data
    std::vector<uint8_t> badDataCrc = good;
    badDataCrc[good.size() - 13] ^= 0x01; // IDAT's CRC, just before the 12 bytes of IEND
    // Ends after the signature and the length field of IHDR, before the chunk's type.
    std::vector<uint8_t> noHeader(good.begin(), good.begin() + 12);
    // The one empty row still adds its filter byte, so there is image data and the width is what
    // is wrong.
    std::vector<uint8_t> zeroWidth = RawPng(0, 1, 8, 0, {{}});
    std::vector<uint8_t> badDepth = RawPng(1, 1, 3, 0, {{0}});
    // A row short of what the header declares.
    std::vector<uint8_t> shortData = RawPng(4, 4, 8, 0, {{1, 2, 3, 4}, {1, 2, 3, 4}});
    // Two palette entries, so index 5 has no colour. The encoder refuses such a picture too, which
    // is why this one is built by hand.
    std::vector<uint8_t> indexPastPalette = RawPng(2, 1, 8, 3, {{0, 5}}, {{"PLTE", {1, 1, 1, 2, 2, 2}}});
    std::vector<uint8_t> paletteWithoutPlte = RawPng(2, 1, 8, 3, {{0, 0}});
    // An ancillary chunk libpng alone would skip: both builds check every CRC.
    std::vector<uint8_t> badTextCrc = RawPng(2, 1, 8, 0, {{0, 0}}, {{"tEXt", {'a', 0, 'b'}}});
    // Bytes 0 to 32 are the signature and IHDR; then come the length (4), the type (4) and three
    // bytes of text. The sum, 44, is the first byte of the chunk's CRC.
    badTextCrc[33 + 4 + 4 + 3] ^= 0x01;
    const std::string text = "GIF89a, not what it claims";
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"text", std::vector<uint8_t>(text.begin(), text.end())},
        {"bad signature", badSignature},
        {"no header", noHeader},
        {"truncated in the data", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)},
        {"truncated before the end chunk", std::vector<uint8_t>(good.begin(), good.end() - 12)},
        {"bad header CRC", badHeaderCrc},
        {"damaged data", badDataByte},
        {"bad data CRC", badDataCrc},
        {"bad ancillary CRC", badTextCrc},
        {"zero width", zeroWidth},
        {"bit depth 3", badDepth},
        {"short data", shortData},
        {"index past the palette", indexPastPalette},
        {"palette type without a palette", paletteWithoutPlte},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedPng decoded;
        std::string error;
        EXPECT_FALSE(Decode(c.bytes, &decoded, &error));
        // Each refusal has to say why; the wording is left open here.
        EXPECT_FALSE(error.empty());
    }
}

TEST(PngCodec, RefusesAHugeDeclaredSizeBeforeDecoding)
{
    // The header claims 100000 x 100000 pixels over a few bytes of data: refused
    // without allocating for them.
    std::vector<uint8_t> huge = RawPng(100000, 100000, 8, 6, {{0, 0, 0, 0}});
    int32_t width = 0, height = 0;
    std::string error;
    ASSERT_TRUE(ReadPngSize(huge.data(), huge.size(), &width, &height, &error)) << error;
    // ReadPngSize still reports this size, so the limit on the number of pixels belongs to
    // decoding and not to reading the header.
    EXPECT_EQ(100000, width);
    DecodedPng decoded;
    EXPECT_FALSE(Decode(huge, &decoded, &error));
    // The single short row would be refused as well. Finding the size in the message shows that
    // the size was the reason.
    EXPECT_NE(std::string::npos, error.find("100000 x 100000")) << error;
    // Past the format's own 31-bit limit: no size at all.
    std::vector<uint8_t> past = RawPng(0x80000000u, 1, 8, 0, {{0}});
    // 0x80000000 is one more than the largest int32_t and would turn negative in `width`.
    EXPECT_FALSE(ReadPngSize(past.data(), past.size(), &width, &height, &error));
}

TEST(PngCodec, ImageDataPastThePixelsIsRefusedUninflated)
{
    // Each picture's data exactly as long as its pixels need decodes; one
    // byte more, or megabytes of zeros after the last row, is refused.
    const struct {
        const char* name;
        uint32_t width, height;
        uint8_t depth, colourType, interlace;
        // Rows are padded to whole bytes, and each has one filter byte. Grey 1 at 9 x 2 needs two
        // bytes for 9 bits, so 2 * 3 = 6; rgba 16 at 3 x 2 needs 3 * 8 = 24, so 2 * 25 = 50. The
        // interlaced case adds up to 15; passes 2 and 3 hold no pixels at 3 x 3 and add no filter
        // bytes.
        size_t needed; // filter bytes and pixel bytes
    } cases[] = {
        {"rgb 8, 2 x 1", 2, 1, 8, 2, 0, 1 + 6},
        {"grey 1, 9 x 2: rows rounded up to bytes", 9, 2, 1, 0, 0, 2 * (1 + 2)},
        {"rgba 16, 3 x 2", 3, 2, 16, 6, 0, 2 * (1 + 24)},
        // Adam7 over 3 x 3: passes 1, 4, 5, 6 and 7 hold 1, 1, 2, 2 and 3
        // pixels a row, in 1, 1, 1, 2 and 1 rows.
        {"grey 8, 3 x 3, interlaced", 3, 3, 8, 0, 1, 2 + 2 + 3 + 2 * 2 + 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Zeros serve as filter type 0 and as samples, so the data is valid at any length and only
        // the length can cause a refusal.
        std::vector<uint8_t> filtered(c.needed, 0);
        DecodedPng decoded;
        std::string error;
        EXPECT_TRUE(Decode(PngOfData(c.width, c.height, c.depth, c.colourType, filtered, {}, c.interlace), &decoded,
                           &error)) << error;
        // One byte finds a limit that is off by one. The 16 MiB of zeros pack down to a tiny part
        // of that, so a small file stands for a large output.
        for (const size_t more : {size_t{1}, size_t{16} << 20}) {
            SCOPED_TRACE(more);
            filtered.assign(c.needed + more, 0);
            // Emptied, so that the message checked below cannot be left over from the pass before.
            error.clear();
            EXPECT_FALSE(Decode(PngOfData(c.width, c.height, c.depth, c.colourType, filtered, {}, c.interlace),
                                &decoded, &error));
            // The message has to name the limit as well, which checks the computed size and not
            // just the refusal: the interlaced case must say 15 bytes.
            EXPECT_NE(error.find("its image data goes on past the " + std::to_string(c.width) + " x " +
                                 std::to_string(c.height) + " pixels of its header (more than " +
                                 std::to_string(c.needed) + " bytes)"),
                      std::string::npos) << error;
        }
    }
}

}  // namespace
