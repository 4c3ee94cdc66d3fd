// The chunk structure of a PNG file, checked apart from its pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Whether the file after its signature is a run of whole chunks, each with
// its CRC right, from IHDR to IEND. False with a message in `error` naming
// the first chunk at fault. Both builds check this before decoding, so they
// refuse the same damaged files whatever their codec lets through.
bool CheckPngChunks(const uint8_t* data, size_t size, std::string* error);

// Whether the image data (the IDAT chunks' zlib stream) holds no more bytes
// than the pixels of the header need: it is inflated only that far, plus
// one byte, so a stream that goes on (gigabytes of junk after the last row
// in a file of a few MiB) is refused at once instead of inflated whole.
// Headers the codecs refuse anyway (an unknown colour type or depth) and
// streams that are damaged are left to them. False with a message in `error`.
bool CheckPngDataLength(const uint8_t* data, size_t size, std::string* error);
