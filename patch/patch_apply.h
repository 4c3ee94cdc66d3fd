// Applying a patch of either format, told apart by its first bytes.
#pragma once

#include "patch/byte_view.h"
#include "patch/patch_result.h"

#include <cstdint>
#include <vector>

enum class PatchFormat { Bps, Ips, Unknown };

// "BPS1" is BPS, "PATCH" is IPS, anything else is unknown.
PatchFormat DetectPatchFormat(ByteView patch);

// Applies `patch` (BPS or IPS, by its header) to `source`.
PatchResult ApplyPatch(ByteView patch, ByteView source);
