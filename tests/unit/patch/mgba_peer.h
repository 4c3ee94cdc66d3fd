// libmgba's patch loader, a patcher no one here wrote: the peer our BPS and
// IPS patches must satisfy.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace patch_testing {

// `patch` applied to `source` by libmgba; false with a reason when it refuses it.
bool ApplyWithMgba(const std::vector<uint8_t>& patch, const std::vector<uint8_t>& source,
                   std::vector<uint8_t>* output, std::string* reason);

}  // namespace patch_testing
