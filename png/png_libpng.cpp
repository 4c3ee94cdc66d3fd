// png_codec.h over libpng. libpng reports errors by longjmp; every call into
// it runs under a setjmp that turns the jump into a false result, and the
// buffers the jump would skip are owned outside that frame.
#include "png/png_checks.h"
#include "png/png_codec.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

// The message of libpng's last error for one encode or decode, kept by the
// error callback before it jumps back.
struct PngErrorState {
    std::string message;
};

static void OnPngError(png_structp png, png_const_charp message)
{
    auto* state = static_cast<PngErrorState*>(png_get_error_ptr(png));
    state->message = message != nullptr ? message : "unknown error";
    png_longjmp(png, 1);
}

// Warnings (an unknown chunk, a wrong CRC in an ancillary chunk libpng
// skips) change nothing that is decoded: they are not shown.
static void OnPngWarning(png_structp, png_const_charp) {}

static void AppendToVector(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

static void FlushNothing(png_structp) {}

// The fewest bits per index that hold every index below `colours`.
static int BitDepthFor(size_t colours)
{
    if (colours <= 2)
        return 1;
    if (colours <= 4)
        return 2;
    if (colours <= 16)
        return 4;
    return 8;
}

// Packs one row of indices at `depth` bits each, the leftmost pixel in the
// high bits of its byte.
static void PackRow(const uint8_t* indices, int32_t width, int depth, std::vector<png_byte>* row)
{
    const int perByte = 8 / depth;
    row->assign((static_cast<size_t>(width) + perByte - 1) / perByte, 0);
    for (int32_t x = 0; x < width; ++x) {
        const int shift = 8 - depth * (x % perByte + 1);
        (*row)[x / perByte] |= static_cast<png_byte>(indices[x] << shift);
    }
}

// A libpng writer around `write` (WriteIndexed, WriteRgb), its errors turned
// into `error`; `png` gets the file only when the whole of it was written.
template <class Write>
static bool EncodeThrough(const Write& write, std::vector<uint8_t>* png, std::string* error)
{
    PngErrorState state;
    png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, OnPngError, OnPngWarning);
    png_infop info = writer != nullptr ? png_create_info_struct(writer) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&writer, nullptr);
        *error = "out of memory";
        return false;
    }
    std::vector<uint8_t> out;
    const bool ok = write(writer, info, &out);
    png_destroy_write_struct(&writer, &info);
    if (!ok) {
        *error = "cannot encode the PNG: " + state.message;
        return false;
    }
    png->swap(out);
    return true;
}

// The part of EncodeIndexedPng that libpng may leave by longjmp: nothing in
// it owns memory, so the jump skips no destructor.
static bool WriteIndexed(png_structp png, png_infop info, const IndexedPicture& picture,
                         const std::vector<png_color>& colours, const std::vector<png_byte>& alphas,
                         std::vector<png_bytep>& rowPointers, std::vector<uint8_t>* out)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, out, AppendToVector, FlushNothing);
    const int depth = BitDepthFor(picture.palette.size());
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), depth,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    if (!alphas.empty())
        png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
    png_write_info(png, info);
    png_write_image(png, rowPointers.data());
    png_write_end(png, info);
    return true;
}

bool EncodeIndexedPng(const IndexedPicture& picture, std::vector<uint8_t>* png, std::string* error)
{
    if (!CheckEncodablePicture(picture, error))
        return false;

    std::vector<png_color> colours;
    std::vector<png_byte> alphas;
    size_t lastTranslucent = 0;
    bool anyTranslucent = false;
    for (size_t i = 0; i < picture.palette.size(); ++i) {
        const PngColour& c = picture.palette[i];
        colours.push_back(png_color{c.red, c.green, c.blue});
        alphas.push_back(c.alpha);
        if (c.alpha != 255) {
            lastTranslucent = i;
            anyTranslucent = true;
        }
    }
    // tRNS holds alphas up to the last colour that is not opaque.
    alphas.resize(anyTranslucent ? lastTranslucent + 1 : 0);

    const int depth = BitDepthFor(picture.palette.size());
    std::vector<std::vector<png_byte>> rows(static_cast<size_t>(picture.height));
    std::vector<png_bytep> rowPointers(rows.size());
    for (int32_t y = 0; y < picture.height; ++y) {
        PackRow(picture.indices.data() + static_cast<size_t>(y) * picture.width, picture.width, depth, &rows[y]);
        rowPointers[y] = rows[y].data();
    }

    return EncodeThrough(
        [&](png_structp writer, png_infop info, std::vector<uint8_t>* out) {
            return WriteIndexed(writer, info, picture, colours, alphas, rowPointers, out);
        },
        png, error);
}

// The part of EncodeRgbPng that libpng may leave by longjmp, as WriteIndexed.
static bool WriteRgb(png_structp png, png_infop info, const RgbPicture& picture, std::vector<png_bytep>& rowPointers,
                     std::vector<uint8_t>* out)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, out, AppendToVector, FlushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rowPointers.data());
    png_write_end(png, info);
    return true;
}

bool EncodeRgbPng(const RgbPicture& picture, std::vector<uint8_t>* png, std::string* error)
{
    if (!CheckEncodablePicture(picture, error))
        return false;
    std::vector<uint8_t> pixels = picture.rgb;
    std::vector<png_bytep> rowPointers(static_cast<size_t>(picture.height));
    for (int32_t y = 0; y < picture.height; ++y)
        rowPointers[y] = pixels.data() + static_cast<size_t>(y) * picture.width * 3;

    return EncodeThrough(
        [&](png_structp writer, png_infop info, std::vector<uint8_t>* out) {
            return WriteRgb(writer, info, picture, rowPointers, out);
        },
        png, error);
}

// The bytes of the file being decoded and how far libpng has read.
struct MemoryReader {
    const uint8_t* data;
    size_t size;
    size_t position;
};

static void ReadFromMemory(png_structp png, png_bytep out, png_size_t length)
{
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (length > reader->size - reader->position)
        png_error(png, "the file ends too early (truncated)");
    std::memcpy(out, reader->data + reader->position, length);
    reader->position += length;
}

// What the header of the file being decoded says, read before any pixel.
struct PngHeader {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int colourType = 0;
    int bitDepth = 0;
};

static bool ReadHeader(png_structp png, png_infop info, MemoryReader* reader, PngHeader* header)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, reader, ReadFromMemory);
    png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
    png_read_info(png, info);
    png_get_IHDR(png, info, &header->width, &header->height, &header->bitDepth, &header->colourType, nullptr,
                 nullptr, nullptr);
    return true;
}

// Sets the transforms that bring every pixel to what DecodePng keeps: one
// byte an index for a palette file, else 8-bit RGBA (16-bit samples rounded
// to the nearest 8-bit value, tRNS made alpha, grey repeated).
static bool SetTransforms(png_structp png, png_infop info, const PngHeader& header, size_t* rowBytes)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    if (header.colourType == PNG_COLOR_TYPE_PALETTE) {
        png_set_packing(png);
    } else {
        png_set_expand(png);
        png_set_scale_16(png);
        png_set_gray_to_rgb(png);
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    *rowBytes = png_get_rowbytes(png, info);
    return true;
}

static bool ReadPixels(png_structp png, std::vector<png_bytep>& rowPointers)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_image(png, rowPointers.data());
    png_read_end(png, nullptr);
    return true;
}

// The palette with its tRNS alphas, read after the header.
static bool ReadPalette(png_structp png, png_infop info, std::vector<PngColour>* palette)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_colorp colours = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info, &colours, &count) == 0 || count <= 0)
        png_error(png, "a palette image without a palette");
    png_bytep alphas = nullptr;
    int alphaCount = 0;
    if (png_get_tRNS(png, info, &alphas, &alphaCount, nullptr) == 0)
        alphaCount = 0;
    palette->clear();
    for (int i = 0; i < count; ++i)
        palette->push_back(PngColour{colours[i].red, colours[i].green, colours[i].blue,
                                     static_cast<uint8_t>(i < alphaCount ? alphas[i] : 255)});
    return true;
}

bool DecodePng(const uint8_t* data, size_t size, DecodedPng* out, std::string* error)
{
    int32_t width = 0;
    int32_t height = 0;
    if (!CheckDecodableFile(data, size, &width, &height, error))
        return false;

    PngErrorState state;
    png_structp reader = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, OnPngError, OnPngWarning);
    png_infop info = reader != nullptr ? png_create_info_struct(reader) : nullptr;
    if (info == nullptr) {
        png_destroy_read_struct(&reader, nullptr, nullptr);
        *error = "out of memory";
        return false;
    }
    MemoryReader memory{data, size, 0};
    PngHeader header;
    size_t rowBytes = 0;
    std::vector<png_byte> bytes;
    std::vector<png_bytep> rowPointers;
    bool ok = ReadHeader(reader, info, &memory, &header);
    const bool indexed = ok && header.colourType == PNG_COLOR_TYPE_PALETTE;
    if (indexed)
        ok = ReadPalette(reader, info, &out->palette);
    if (ok)
        ok = SetTransforms(reader, info, header, &rowBytes);
    const size_t pixelBytes = indexed ? 1 : 4;
    if (ok && rowBytes != header.width * pixelBytes) {
        state.message = "unexpected row layout";
        ok = false;
    }
    if (ok) {
        bytes.resize(rowBytes * header.height);
        for (png_uint_32 y = 0; y < header.height; ++y)
            rowPointers.push_back(bytes.data() + rowBytes * y);
        ok = ReadPixels(reader, rowPointers);
    }
    png_destroy_read_struct(&reader, &info, nullptr);
    if (!ok) {
        *error = "damaged PNG file: " + state.message;
        return false;
    }

    out->width = width;
    out->height = height;
    out->indexed = indexed;
    out->pixels.clear();
    out->indices.clear();
    if (indexed) {
        out->indices = bytes;
        out->pixels.reserve(bytes.size());
        for (uint8_t index : bytes) {
            // An index past the palette is a damaged file; libpng lets it through.
            if (index >= out->palette.size()) {
                *error = "damaged PNG file: index " + std::to_string(index) + " is past the palette of " +
                         std::to_string(out->palette.size()) + " colours";
                return false;
            }
            out->pixels.push_back(out->palette[index]);
        }
    } else {
        out->pixels.resize(bytes.size() / 4);
        for (size_t i = 0; i < out->pixels.size(); ++i)
            out->pixels[i] = PngColour{bytes[4 * i], bytes[4 * i + 1], bytes[4 * i + 2], bytes[4 * i + 3]};
        out->palette.clear();
    }
    return true;
}
