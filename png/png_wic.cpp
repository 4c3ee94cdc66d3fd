// png_codec.h over the Windows Imaging Component, the system's own PNG codec
// (no PNG library is built for MinGW). The file's own pixel format is read
// and brought to 8-bit RGBA here, by the same rules as the libpng build: grey
// repeated, 16-bit samples scaled by ScaleSixteenBitSample, indices kept for
// palette files. Chunk lengths and CRCs are checked (CheckDecodableFile)
// before the codec sees the file, so both builds refuse the same damaged files.
#include "png/png_checks.h"
#include "png/png_codec.h"

#include <windows.h>
#include <wincodec.h>

#include <cstdio>
#include <cstring>

// Releases the COM object it holds when it goes.
template <typename T>
class ComRef {
public:
    ComRef() = default;
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    ~ComRef()
    {
        if (object_ != nullptr)
            object_->Release();
    }
    T** Out() { return &object_; }
    T* operator->() const { return object_; }
    T* Get() const { return object_; }

private:
    T* object_ = nullptr;
};

// COM for the length of one encode or decode, on the calling thread.
class ComScope {
public:
    ComScope() : result_(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    ~ComScope()
    {
        if (SUCCEEDED(result_))
            CoUninitialize();
    }

private:
    HRESULT result_;
};

static std::string Failure(const char* what, HRESULT result)
{
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
    return std::string(what) + " (Windows Imaging Component error " + code + ")";
}

static bool CreateFactory(ComRef<IWICImagingFactory>* factory, std::string* error)
{
    const HRESULT result = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                            IID_IWICImagingFactory, reinterpret_cast<void**>(factory->Out()));
    if (FAILED(result)) {
        *error = Failure("the system's PNG codec is not available", result);
        return false;
    }
    return true;
}

// The whole content of a memory stream that was written from its start.
static bool StreamBytes(IStream* stream, std::vector<uint8_t>* out)
{
    STATSTG stat;
    if (FAILED(stream->Stat(&stat, STATFLAG_NONAME)) || stat.cbSize.QuadPart > 0x7FFFFFFF)
        return false;
    out->assign(static_cast<size_t>(stat.cbSize.QuadPart), 0);
    LARGE_INTEGER start;
    start.QuadPart = 0;
    ULONG read = 0;
    return SUCCEEDED(stream->Seek(start, STREAM_SEEK_SET, nullptr)) &&
           SUCCEEDED(stream->Read(out->data(), static_cast<ULONG>(out->size()), &read)) && read == out->size();
}

// One frame of `width` x `height` pixels of `format` (rows of `stride`
// bytes), with `colours` as its palette when it has one, as a PNG file.
static bool EncodeFrame(const WICPixelFormatGUID& format, const std::vector<WICColor>* colours, UINT width,
                        UINT height, UINT stride, std::vector<BYTE>& pixels, std::vector<uint8_t>* png,
                        std::string* error)
{
    ComScope com;
    ComRef<IWICImagingFactory> factory;
    if (!CreateFactory(&factory, error))
        return false;

    ComRef<IStream> stream;
    ComRef<IWICBitmapEncoder> encoder;
    ComRef<IWICBitmapFrameEncode> frame;
    ComRef<IPropertyBag2> properties;
    ComRef<IWICPalette> palette;
    HRESULT result = CreateStreamOnHGlobal(nullptr, TRUE, stream.Out());
    if (SUCCEEDED(result))
        result = factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.Out());
    if (SUCCEEDED(result))
        result = encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache);
    if (SUCCEEDED(result))
        result = encoder->CreateNewFrame(frame.Out(), properties.Out());
    if (SUCCEEDED(result))
        result = frame->Initialize(properties.Get());
    if (SUCCEEDED(result))
        result = frame->SetSize(width, height);
    WICPixelFormatGUID given = format;
    if (SUCCEEDED(result))
        result = frame->SetPixelFormat(&given);
    if (SUCCEEDED(result) && !IsEqualGUID(given, format))
        result = WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT;
    if (colours != nullptr) {
        if (SUCCEEDED(result))
            result = factory->CreatePalette(palette.Out());
        if (SUCCEEDED(result))
            result = palette->InitializeCustom(const_cast<WICColor*>(colours->data()), static_cast<UINT>(colours->size()));
        if (SUCCEEDED(result))
            result = frame->SetPalette(palette.Get());
    }
    if (SUCCEEDED(result))
        result = frame->WritePixels(height, stride, static_cast<UINT>(pixels.size()), pixels.data());
    if (SUCCEEDED(result))
        result = frame->Commit();
    if (SUCCEEDED(result))
        result = encoder->Commit();
    std::vector<uint8_t> out;
    if (SUCCEEDED(result) && !StreamBytes(stream.Get(), &out))
        result = E_FAIL;
    if (FAILED(result)) {
        *error = Failure("cannot encode the PNG", result);
        return false;
    }
    png->swap(out);
    return true;
}

bool EncodeIndexedPng(const IndexedPicture& picture, std::vector<uint8_t>* png, std::string* error)
{
    if (!CheckEncodablePicture(picture, error))
        return false;
    std::vector<WICColor> colours;
    for (const PngColour& c : picture.palette)
        colours.push_back(static_cast<WICColor>(c.alpha) << 24 | static_cast<WICColor>(c.red) << 16 |
                          static_cast<WICColor>(c.green) << 8 | c.blue);
    // One byte an index, whatever the palette's size: the codec writes 8-bit
    // palette files on every system.
    std::vector<BYTE> pixels(picture.indices.begin(), picture.indices.end());
    return EncodeFrame(GUID_WICPixelFormat8bppIndexed, &colours, static_cast<UINT>(picture.width),
                       static_cast<UINT>(picture.height), static_cast<UINT>(picture.width), pixels, png, error);
}

bool EncodeRgbPng(const RgbPicture& picture, std::vector<uint8_t>* png, std::string* error)
{
    if (!CheckEncodablePicture(picture, error))
        return false;
    // The codec's 24-bit format is blue, green, red.
    std::vector<BYTE> pixels(picture.rgb.size());
    for (size_t i = 0; i + 2 < pixels.size(); i += 3) {
        pixels[i] = picture.rgb[i + 2];
        pixels[i + 1] = picture.rgb[i + 1];
        pixels[i + 2] = picture.rgb[i];
    }
    return EncodeFrame(GUID_WICPixelFormat24bppBGR, nullptr, static_cast<UINT>(picture.width),
                       static_cast<UINT>(picture.height), static_cast<UINT>(picture.width) * 3, pixels, png, error);
}

// A 16-bit sample of a WIC pixel buffer: the codec gives them in the
// machine's order, little-endian.
static uint8_t Sample16(const BYTE* p)
{
    return ScaleSixteenBitSample(static_cast<uint16_t>(p[0] | p[1] << 8));
}

// The 16-bit formats the codec gives for 16-bit files, read as they are
// (the codec's converters do not take every one of them) and scaled here:
// where each sample lies in a pixel of `bytes` bytes, -1 for none.
struct SixteenBitLayout {
    const WICPixelFormatGUID* format;
    size_t bytes;
    int red, green, blue, alpha;
};
static const SixteenBitLayout SixteenBitLayouts[] = {
    {&GUID_WICPixelFormat16bppGray, 2, 0, 0, 0, -1},
    {&GUID_WICPixelFormat48bppRGB, 6, 0, 2, 4, -1},
    {&GUID_WICPixelFormat48bppBGR, 6, 4, 2, 0, -1},
    {&GUID_WICPixelFormat64bppRGBA, 8, 0, 2, 4, 6},
    {&GUID_WICPixelFormat64bppBGRA, 8, 4, 2, 0, 6},
};

static const SixteenBitLayout* SixteenBitLayoutOf(const WICPixelFormatGUID& native)
{
    for (const SixteenBitLayout& layout : SixteenBitLayouts)
        if (IsEqualGUID(native, *layout.format))
            return &layout;
    return nullptr;
}

static bool IsIndexedFormat(const WICPixelFormatGUID& format, UINT* bits)
{
    const struct {
        const WICPixelFormatGUID* format;
        UINT bits;
    } formats[] = {{&GUID_WICPixelFormat1bppIndexed, 1},
                   {&GUID_WICPixelFormat2bppIndexed, 2},
                   {&GUID_WICPixelFormat4bppIndexed, 4},
                   {&GUID_WICPixelFormat8bppIndexed, 8}};
    for (const auto& f : formats) {
        if (IsEqualGUID(format, *f.format)) {
            *bits = f.bits;
            return true;
        }
    }
    return false;
}

static HRESULT ReadIndexed(IWICImagingFactory* factory, IWICBitmapFrameDecode* frame, UINT bits, DecodedPng* out)
{
    ComRef<IWICPalette> palette;
    HRESULT result = factory->CreatePalette(palette.Out());
    if (SUCCEEDED(result))
        result = frame->CopyPalette(palette.Get());
    UINT count = 0;
    if (SUCCEEDED(result))
        result = palette->GetColorCount(&count);
    if (SUCCEEDED(result) && (count == 0 || count > 256))
        result = WINCODEC_ERR_BADIMAGE;
    std::vector<WICColor> colours(count);
    if (SUCCEEDED(result))
        result = palette->GetColors(count, colours.data(), &count);
    if (FAILED(result))
        return result;
    out->palette.clear();
    for (UINT i = 0; i < count; ++i)
        out->palette.push_back(PngColour{static_cast<uint8_t>(colours[i] >> 16), static_cast<uint8_t>(colours[i] >> 8),
                                         static_cast<uint8_t>(colours[i]), static_cast<uint8_t>(colours[i] >> 24)});

    const size_t width = static_cast<size_t>(out->width);
    const size_t stride = (width * bits + 7) / 8;
    std::vector<BYTE> packed(stride * static_cast<size_t>(out->height));
    result = frame->CopyPixels(nullptr, static_cast<UINT>(stride), static_cast<UINT>(packed.size()), packed.data());
    if (FAILED(result))
        return result;
    out->indices.resize(width * static_cast<size_t>(out->height));
    const UINT perByte = 8 / bits;
    for (size_t y = 0; y < static_cast<size_t>(out->height); ++y) {
        for (size_t x = 0; x < width; ++x) {
            const BYTE b = packed[y * stride + x / perByte];
            const UINT shift = 8 - bits * static_cast<UINT>(x % perByte + 1);
            out->indices[y * width + x] = static_cast<uint8_t>((b >> shift) & ((1u << bits) - 1));
        }
    }
    out->pixels.clear();
    out->pixels.reserve(out->indices.size());
    for (uint8_t index : out->indices) {
        // An index past the palette is a damaged file.
        if (index >= out->palette.size())
            return WINCODEC_ERR_BADIMAGE;
        out->pixels.push_back(out->palette[index]);
    }
    return S_OK;
}

// The transparent colour of a grey or RGB file's tRNS chunk, in samples of
// the file's depth. The codec is not relied on to apply it: it is applied
// here, which changes nothing where the codec did.
struct ColourKey {
    bool present = false;
    bool grey = false;
    int depth = 8;
    uint16_t red = 0, green = 0, blue = 0;
};

static uint16_t BigEndian16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

// Reads the key from a file whose chunks CheckPngChunks passed.
static ColourKey ColourKeyOf(const uint8_t* data, size_t size)
{
    ColourKey key;
    const int depth = data[24];
    const int colourType = data[25];
    if (colourType != 0 && colourType != 2)
        return key;
    for (size_t at = 8; at + 12 <= size;) {
        const size_t length = static_cast<size_t>(data[at]) << 24 | static_cast<size_t>(data[at + 1]) << 16 |
                              static_cast<size_t>(data[at + 2]) << 8 | data[at + 3];
        const uint8_t* type = data + at + 4;
        const uint8_t* body = data + at + 8;
        if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0 || length > size - at - 12)
            break;
        if (std::memcmp(type, "tRNS", 4) == 0) {
            if (colourType == 0 && length >= 2) {
                key = ColourKey{true, true, depth, BigEndian16(body), BigEndian16(body), BigEndian16(body)};
            } else if (colourType == 2 && length >= 6) {
                key = ColourKey{true, false, depth, BigEndian16(body), BigEndian16(body + 2), BigEndian16(body + 4)};
            }
            break;
        }
        at += 12 + length;
    }
    return key;
}

// A key sample of a file of at most 8 bits as the 8-bit value the codec
// widens it to (1 bit: 0 or 255, 2 bits: steps of 85, 4 bits: of 17).
static uint8_t WidenedKeySample(uint16_t sample, int depth)
{
    const uint32_t top = (1u << depth) - 1;
    return static_cast<uint8_t>((sample & top) * (255 / top));
}

// Every other file as 32-bit BGRA (not premultiplied; the one 8-bit format
// every version of the codec converts to), which keeps 8-bit samples as they
// are and repeats grey; or as its own 16-bit format, scaled here.
static HRESULT ReadColours(IWICBitmapFrameDecode* frame, const WICPixelFormatGUID& native, const ColourKey& key,
                           DecodedPng* out)
{
    const SixteenBitLayout* sixteen = SixteenBitLayoutOf(native);
    ComRef<IWICBitmapSource> converted;
    IWICBitmapSource* source = frame;
    if (sixteen == nullptr) {
        const HRESULT result = WICConvertBitmapSource(GUID_WICPixelFormat32bppBGRA, frame, converted.Out());
        if (FAILED(result))
            return result;
        source = converted.Get();
    }
    const size_t bytesPerPixel = sixteen != nullptr ? sixteen->bytes : 4;
    const size_t width = static_cast<size_t>(out->width);
    const size_t stride = width * bytesPerPixel;
    std::vector<BYTE> bytes(stride * static_cast<size_t>(out->height));
    const HRESULT result =
        source->CopyPixels(nullptr, static_cast<UINT>(stride), static_cast<UINT>(bytes.size()), bytes.data());
    if (FAILED(result))
        return result;
    out->pixels.resize(width * static_cast<size_t>(out->height));
    const bool sixteenBitKey = key.present && key.depth == 16 && sixteen != nullptr;
    const bool eightBitKey = key.present && key.depth <= 8 && sixteen == nullptr;
    const uint8_t keyRed = WidenedKeySample(key.red, key.depth), keyGreen = WidenedKeySample(key.green, key.depth),
                  keyBlue = WidenedKeySample(key.blue, key.depth);
    for (size_t i = 0; i < out->pixels.size(); ++i) {
        const BYTE* p = bytes.data() + i * bytesPerPixel;
        if (sixteen == nullptr) {
            out->pixels[i] = PngColour{p[2], p[1], p[0], p[3]};
            if (eightBitKey && p[2] == keyRed && p[1] == keyGreen && p[0] == keyBlue)
                out->pixels[i].alpha = 0;
            continue;
        }
        auto raw = [p](int at) { return static_cast<uint16_t>(p[at] | p[at + 1] << 8); };
        const uint8_t alpha = sixteen->alpha < 0 ? 255 : Sample16(p + sixteen->alpha);
        out->pixels[i] = PngColour{Sample16(p + sixteen->red), Sample16(p + sixteen->green),
                                   Sample16(p + sixteen->blue), alpha};
        if (sixteenBitKey && raw(sixteen->red) == key.red && raw(sixteen->green) == key.green &&
            raw(sixteen->blue) == key.blue)
            out->pixels[i].alpha = 0;
    }
    out->indices.clear();
    out->palette.clear();
    return S_OK;
}

bool DecodePng(const uint8_t* data, size_t size, DecodedPng* out, std::string* error)
{
    int32_t width = 0;
    int32_t height = 0;
    if (!CheckDecodableFile(data, size, &width, &height, error))
        return false;

    ComScope com;
    ComRef<IWICImagingFactory> factory;
    if (!CreateFactory(&factory, error))
        return false;
    ComRef<IWICStream> stream;
    ComRef<IWICBitmapDecoder> decoder;
    ComRef<IWICBitmapFrameDecode> frame;
    HRESULT result = factory->CreateStream(stream.Out());
    if (SUCCEEDED(result))
        result = stream->InitializeFromMemory(const_cast<BYTE*>(data), static_cast<DWORD>(size));
    if (SUCCEEDED(result))
        result = factory->CreateDecoder(GUID_ContainerFormatPng, nullptr, decoder.Out());
    if (SUCCEEDED(result))
        result = decoder->Initialize(stream.Get(), WICDecodeMetadataCacheOnDemand);
    if (SUCCEEDED(result))
        result = decoder->GetFrame(0, frame.Out());
    UINT frameWidth = 0, frameHeight = 0;
    if (SUCCEEDED(result))
        result = frame->GetSize(&frameWidth, &frameHeight);
    if (SUCCEEDED(result) && (frameWidth != static_cast<UINT>(width) || frameHeight != static_cast<UINT>(height)))
        result = WINCODEC_ERR_BADIMAGE;
    WICPixelFormatGUID native;
    if (SUCCEEDED(result))
        result = frame->GetPixelFormat(&native);
    out->width = width;
    out->height = height;
    UINT bits = 0;
    out->indexed = SUCCEEDED(result) && IsIndexedFormat(native, &bits);
    if (SUCCEEDED(result))
        result = out->indexed ? ReadIndexed(factory.Get(), frame.Get(), bits, out)
                              : ReadColours(frame.Get(), native, ColourKeyOf(data, size), out);
    if (FAILED(result)) {
        *error = Failure("damaged PNG file", result);
        return false;
    }
    return true;
}
