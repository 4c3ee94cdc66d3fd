// Helpers shared by the patch tests: the edited image pairs, made once, and
// readers of the patch formats written here from the format descriptions, so
// that tests can look at what the encoders chose.
#pragma once

#include "tools/demo/edited_images.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace patch_testing {

// A named source/target pair.
struct NamedPair {
    std::string name;
    ImagePair pair;
};

// The demo pair and every edit of an 8 MiB noise image, built on first use.
const std::vector<NamedPair>& EditedPairs();

std::vector<uint8_t> Bytes(std::initializer_list<int> values);
std::vector<uint8_t> Text(const std::string& text);

// Appends the three CRC-32s of a BPS patch: source, target, then the patch
// so far.
void SealBps(std::vector<uint8_t>& patch, const std::vector<uint8_t>& source, const std::vector<uint8_t>& target);
// Replaces the last four bytes by the CRC-32 of everything before them.
void ResealBps(std::vector<uint8_t>& patch);

// How many actions of each kind a BPS patch holds (SourceRead, TargetRead,
// SourceCopy, TargetCopy), read without the applier.
struct BpsActionCounts {
    int counts[4];
};
BpsActionCounts CountBpsActions(const std::vector<uint8_t>& patch);

// One record of an IPS patch, read without the applier.
struct IpsRecord {
    size_t offset;
    size_t size;
    bool run;
};
std::vector<IpsRecord> ReadIpsRecords(const std::vector<uint8_t>& patch);

}  // namespace patch_testing
