// Applying a patch of either format, told apart by its first bytes.
#pragma once

#include "patch/patch_result.h"

#include <cstdint>
#include <vector>

enum class PatchFormat { Bps, Ips, Unknown };

// "BPS1" is BPS, "PATCH" is IPS, anything else is unknown.
PatchFormat DetectPatchFormat(const std::vector<uint8_t>& patch);

// Applies `patch` (BPS or IPS, by its header) to `source`.
PatchResult ApplyPatch(const std::vector<uint8_t>& patch, const std::vector<uint8_t>& source);
