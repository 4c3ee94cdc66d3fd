// BPS patches from arbitrary bytes. The first byte picks the rule checked:
// - odd: the rest is a patch body on a fixed source, sealed with right
//   source and patch CRCs so the actions are read. A patch whose only fault
//   is its target CRC applies once that CRC is right, to exactly the size
//   its header declares.
// - even: the rest, cut in two, is a source and a target; the patch made
//   from them applies to the source and gives the target, and its header
//   reads back with their sizes and CRCs.
#include "fuzz/fuzz_check.h"
#include "patch/bps_patch.h"
#include "patch/crc32.h"
#include "rom/byte_order.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {


// The body sealed as a patch on `source` with the target CRC `targetCrc`.
std::vector<uint8_t> Seal(const uint8_t* body, size_t size, const std::vector<uint8_t>& source, uint32_t targetCrc)
{
    std::vector<uint8_t> patch = {'B', 'P', 'S', '1'};
    patch.insert(patch.end(), body, body + size);
    Append32LE(patch, Crc32(source.data(), source.size()));
    Append32LE(patch, targetCrc);
    Append32LE(patch, Crc32(patch.data(), patch.size()));
    return patch;
}

// The declared target size: the second number of the header.
bool DeclaredTargetSize(const std::vector<uint8_t>& patch, uint64_t* size)
{
    size_t at = 4;
    for (int number = 0; number < 2; ++number) {
        uint64_t value = 0, shift = 1;
        for (;;) {
            if (at >= patch.size() || shift > (uint64_t{1} << 56))
                return false;
            const uint8_t byte = patch[at++];
            value += (byte & 0x7F) * shift;
            if (byte & 0x80)
                break;
            shift <<= 7;
            value += shift;
        }
        *size = value;
    }
    return true;
}

void CheckApply(const uint8_t* body, size_t size)
{
    static const std::vector<uint8_t> source = [] {
        std::vector<uint8_t> bytes(64);
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<uint8_t>(i * 7 + 3);
        return bytes;
    }();
    std::vector<uint8_t> patch = Seal(body, size, source, 0);
    PatchResult first = ApplyBpsPatch(patch, source);
    Require(first.ok == first.error.empty());
    if (first.ok) {
        // The output's CRC happened to be 0.
        Require(Crc32(first.output.data(), first.output.size()) == 0);
        return;
    }
    Require(first.output.empty());
    const std::string wrong = "the patched image is wrong: it has CRC32 ";
    if (first.error.compare(0, wrong.size(), wrong) != 0)
        return;
    const uint32_t crc = static_cast<uint32_t>(std::strtoul(first.error.c_str() + wrong.size(), nullptr, 16));
    patch = Seal(body, size, source, crc);
    const PatchResult second = ApplyBpsPatch(patch, source);
    uint64_t declared = 0;
    Require(second.ok && DeclaredTargetSize(patch, &declared) && second.output.size() == declared);
    Require(Crc32(second.output.data(), second.output.size()) == crc);
}

void CheckRoundTrip(const uint8_t* data, size_t size)
{
    const size_t cut = size == 0 ? 0 : data[0] % (size + 1);
    const std::vector<uint8_t> source(data, data + cut);
    const std::vector<uint8_t> target(data + cut, data + size);
    const PatchResult patch = CreateBpsPatch(source, target, "fuzz");
    Require(patch.ok);
    const PatchResult applied = ApplyBpsPatch(patch.output, source);
    Require(applied.ok && applied.output == target);
    // What patch info reads back is what the patch was made of.
    BpsHeader header;
    std::string error;
    Require(ReadBpsHeader(patch.output, &header, &error) && header.sourceSize == source.size() &&
            header.targetSize == target.size() && header.metadata == "fuzz" &&
            header.sourceCrc == Crc32(source.data(), source.size()) &&
            header.targetCrc == Crc32(target.data(), target.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    if (data[0] & 1)
        CheckApply(data + 1, size - 1);
    else
        CheckRoundTrip(data + 1, size - 1);
    return 0;
}
