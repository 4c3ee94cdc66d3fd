// The checks both PNG codecs make before they call into their library, so
// that both builds refuse the same pictures and the same files with the same
// messages.
#pragma once

#include "png/png_codec.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Whether `picture` can be written as a palette PNG: a size of at least one
// pixel, 1 to 256 colours, one index a pixel, each below the palette's size.
// False with a message in `error` naming what is wrong.
bool CheckEncodablePicture(const IndexedPicture& picture, std::string* error);
// Whether `picture` can be written as an RGB PNG: at least one pixel, three
// bytes for each.
bool CheckEncodablePicture(const RgbPicture& picture, std::string* error);

// Whether the file is a PNG to decode: a header with its width and height
// (given back), at most MaxDecodedPixels pixels, whole chunks with right
// CRCs (CheckPngChunks), and image data no longer than its pixels need
// (CheckPngDataLength). False with a message in `error`.
bool CheckDecodableFile(const uint8_t* data, size_t size, int32_t* width, int32_t* height, std::string* error);
