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
