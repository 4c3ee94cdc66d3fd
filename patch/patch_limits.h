// Size limits shared by the patch formats.
#pragma once

#include <cstddef>

// The largest file a patch is made from or applied to. The largest Game Boy
// Advance cartridge holds 32 MiB; eight times that leaves room for the images
// of any console whose translators share BPS patches, while a buffer this
// large can still be had in a 32-bit Windows process. A hostile patch that
// declares more is refused before anything is allocated.
constexpr size_t MaxPatchFileSize = size_t{256} << 20;
