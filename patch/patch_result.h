// What making or applying a patch gives: the bytes on success, a sentence
// saying what is wrong otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct PatchResult {
    bool ok;
    std::vector<uint8_t> output;
    std::string error;
};

inline PatchResult PatchFailure(std::string error)
{
    return PatchResult{false, {}, std::move(error)};
}

inline PatchResult PatchSuccess(std::vector<uint8_t> output)
{
    return PatchResult{true, std::move(output), {}};
}
