// IPS patches: "PATCH", then records of a 3-byte offset and a 2-byte size
// (big-endian) followed by that many bytes, or, with size 0, a 2-byte run
// length and the byte to repeat; "EOF"; then, optionally, the 3-byte size
// to cut the patched file to. Offsets stop at 16 MiB and nothing is checked.
#pragma once

#include "patch/byte_view.h"
#include "patch/patch_result.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The largest target an IPS patch can describe: offsets have 24 bits.
constexpr size_t MaxIpsFileSize = size_t{1} << 24;

// A patch that turns `source` into `target`: a record for each stretch that
// differs (short equal gaps folded in), a run record where one byte repeats,
// the cut size when `target` is shorter. No record starts at 0x454F46, which
// would read as "EOF". Fails for a target larger than 16 MiB.
PatchResult CreateIpsPatch(ByteView source, ByteView target);

// Applies the IPS `patch` to `source`: the output is the source, grown where
// a record writes past its end and cut to the size after "EOF" if given.
PatchResult ApplyIpsPatch(ByteView patch, ByteView source);

// What an IPS patch writes, read without applying it.
struct IpsSummary {
    size_t records = 0;      // records, runs among them
    size_t runs = 0;         // run records (one byte repeated)
    size_t bytesWritten = 0; // bytes the records write, overlaps counted twice
    size_t end = 0;          // the end of the furthest record: the patched file is at least this long
    bool cuts = false;       // whether a size follows "EOF"
    size_t cutSize = 0;      // that size: the patched file is cut to it
};

// Reads every record of `patch`; false with the reason in `error` when it
// is no IPS patch or is damaged.
bool SummarizeIpsPatch(ByteView patch, IpsSummary* summary, std::string* error);
