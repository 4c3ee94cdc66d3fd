// IPS patches from arbitrary bytes. The first byte picks the rule checked:
// - odd: the rest, after "PATCH", is a patch on a fixed source of 0xA5
//   bytes. It applies or is refused with a reason; what it gives never grows
//   past the last byte a record can reach, and holds no byte value that is
//   neither the source's, nor zero (a gap past the source's end), nor in the
//   patch; its summary tells the size it gives.
// - even: the rest, cut in two, is a source and a target; the patch made
//   from them applies to the source and gives the target.
#include "fuzz/fuzz_check.h"
#include "patch/ips_patch.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {


void CheckApply(const uint8_t* body, size_t size)
{
    static const std::vector<uint8_t> source(300, 0xA5);
    std::vector<uint8_t> patch = {'P', 'A', 'T', 'C', 'H'};
    patch.insert(patch.end(), body, body + size);
    const PatchResult applied = ApplyIpsPatch(patch, source);
    Require(applied.ok == applied.error.empty());
    // The records patch info counts are the ones applied: a patch it reads
    // whole gives the file size it says.
    IpsSummary summary;
    std::string error;
    const bool summarized = SummarizeIpsPatch(patch, &summary, &error);
    Require(summarized == error.empty() && (summarized || !applied.ok));
    if (applied.ok)
        Require(applied.output.size() == (summary.cuts ? summary.cutSize : std::max(source.size(), summary.end)));
    if (!applied.ok) {
        Require(applied.output.empty());
        return;
    }
    Require(applied.output.size() <= std::max(source.size(), size_t{0xFFFFFF} + 0xFFFF));
    bool allowed[256] = {};
    allowed[0xA5] = allowed[0] = true;
    for (uint8_t byte : patch)
        allowed[byte] = true;
    // The first and last 64 KiB, where records of a short input land; the
    // whole of a 16 MiB output would slow every run down.
    const size_t outputSize = applied.output.size();
    const size_t edge = std::min(outputSize, size_t{1} << 16);
    for (size_t i = 0; i < edge; ++i)
        Require(allowed[applied.output[i]] && allowed[applied.output[outputSize - 1 - i]]);
}

void CheckRoundTrip(const uint8_t* data, size_t size)
{
    const size_t cut = size == 0 ? 0 : data[0] % (size + 1);
    const std::vector<uint8_t> source(data, data + cut);
    const std::vector<uint8_t> target(data + cut, data + size);
    const PatchResult patch = CreateIpsPatch(source, target);
    Require(patch.ok);
    const PatchResult applied = ApplyIpsPatch(patch.output, source);
    Require(applied.ok && applied.output == target);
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
