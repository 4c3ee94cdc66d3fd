/*
 * Each check returns at its first failure with the reason in `error`, and the tests are ordered so
 * that later ones can rely on earlier ones.
 */
#include "png/png_checks.h"

#include "png/png_chunks.h"

static bool CheckPictureSize(int32_t width, int32_t height, std::string* error)
{
    if (width <= 0 || height <= 0) {
        *error = "a picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels cannot be written";
        return false;
    }
    return true;
}

bool CheckEncodablePicture(const RgbPicture& picture, std::string* error)
{
    if (!CheckPictureSize(picture.width, picture.height, error))
        return false;
    // The size check came first, so neither cast can turn a negative number into a huge one; 2 x 2
    // pixels need exactly 12 bytes.
    if (picture.rgb.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 3) {
        *error = "the picture holds " + std::to_string(picture.rgb.size()) + " bytes for " +
                 std::to_string(picture.width) + " x " + std::to_string(picture.height) + " RGB pixels";
        return false;
    }
    return true;
}

bool CheckEncodablePicture(const IndexedPicture& picture, std::string* error)
{
    if (!CheckPictureSize(picture.width, picture.height, error))
        return false;
    if (picture.palette.empty() || picture.palette.size() > 256) {
        *error = "a palette of " + std::to_string(picture.palette.size()) + " colours cannot be written";
        return false;
    }
    if (picture.indices.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height)) {
        *error = "the picture holds " + std::to_string(picture.indices.size()) + " indices for " +
                 std::to_string(picture.width) + " x " + std::to_string(picture.height) + " pixels";
        return false;
    }
    // With 4 colours, index 3 passes and 4 is refused.
    for (uint8_t index : picture.indices) {
        if (index >= picture.palette.size()) {
            *error = "index " + std::to_string(index) + " is past the palette of " +
                     std::to_string(picture.palette.size()) + " colours";
            return false;
        }
    }
    return true;
}

bool CheckDecodableFile(const uint8_t* data, size_t size, int32_t* width, int32_t* height, std::string* error)
{
    // This also proves the signature is present, which CheckPngChunks needs because it subtracts
    // those 8 bytes from `size` unsigned.
    if (!ReadPngSize(data, size, width, height, error))
        return false;
    // Multiplied in 64 bits, since 65536 x 65536 would overflow 32; 4096 x 4096 is exactly the
    // limit and passes.
    if (static_cast<int64_t>(*width) * *height > MaxDecodedPixels) {
        *error = "a picture of " + std::to_string(*width) + " x " + std::to_string(*height) + " pixels is too large";
        return false;
    }
    // The order matters: CheckPngDataLength steps by the chunks' stated lengths without testing
    // them, so CheckPngChunks must have accepted them.
    return CheckPngChunks(data, size, error) && CheckPngDataLength(data, size, error);
}
