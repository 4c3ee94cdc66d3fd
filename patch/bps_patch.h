// BPS patches as published with the format: "BPS1", the source, target and
// metadata sizes as variable-length numbers, the metadata, a list of actions
// (SourceRead, TargetRead, SourceCopy, TargetCopy) that build the target from
// front to back, and the CRC-32s of source, target and patch, little-endian.
#pragma once

#include "patch/byte_view.h"
#include "patch/patch_result.h"

#include <cstdint>
#include <string>
#include <vector>

// A patch that turns `source` into `target`, with `metadata` (UTF-8 text,
// often empty) stored as is. Bytes that agree in place become SourceRead,
// stretches found elsewhere in the source SourceCopy, stretches already
// written (runs among them) TargetCopy, everything else TargetRead. Fails
// only for files larger than MaxPatchFileSize.
PatchResult CreateBpsPatch(ByteView source, ByteView target,
                           const std::string& metadata = {});

// Applies the BPS `patch` to `source`. The patch itself is checked first:
// long enough for a header and the footer, and its own CRC-32 right (a patch
// cut short or changed is "damaged", whatever image it is given). Only then
// the source's CRC-32 ("this patch is for another image") and size, every
// action against both ends, and finally the target's CRC-32. On any failure
// the output is empty.
PatchResult ApplyBpsPatch(ByteView patch, ByteView source);


// What a BPS patch says of itself, read without applying it.
struct BpsHeader {
    uint64_t sourceSize = 0;
    uint64_t targetSize = 0;
    std::string metadata;
    uint32_t sourceCrc = 0; // the footer's CRC-32s
    uint32_t targetCrc = 0;
    uint32_t patchCrc = 0;
};

// Reads the sizes, metadata and checksums of `patch` as ApplyBpsPatch does;
// false with the reason in `error`, worded as ApplyBpsPatch words it, when
// it is no BPS patch, is too short to hold them, is damaged (its own CRC-32
// wrong) or has a header that cannot be read.
bool ReadBpsHeader(ByteView patch, BpsHeader* header, std::string* error);
