// Where the console tool keeps an image and large input files in memory.
#pragma once

#include "rom/rom_image.h"

#include <cstdint>
#include <memory>
#include <vector>

// An image of the heap, freed as it was allocated.
struct ImageDeleter {
    void operator()(RomImage* image) const;
};
using ImageHandle = std::unique_ptr<RomImage, ImageDeleter>;

// A new image of the heap, or nullptr when memory is short.
RomImage* NewImage();

// Asks the system to back `bytes`'s room with huge pages where it can.
void AdviseHugePages(std::vector<uint8_t>& bytes);
