/*
 * Tells a patch's format by its leading bytes and hands patch and source to that format's applier,
 * whose result goes back unchanged. Bytes of neither format become a failed PatchResult.
 */
#include "patch/patch_apply.h"

#include "patch/bps_patch.h"
#include "patch/ips_patch.h"

#include <cstring>

namespace {

bool StartsWith(ByteView bytes, const char* prefix)
{
    const size_t length = std::strlen(prefix);
    // The length is compared first, so that memcmp never reads past a short patch: the 3 bytes
    // "BPS" are Unknown.
    return bytes.size() >= length && std::memcmp(bytes.data(), prefix, length) == 0;
}

}  // namespace

PatchFormat DetectPatchFormat(ByteView patch)
{
    if (StartsWith(patch, "BPS1"))
        return PatchFormat::Bps;
    if (StartsWith(patch, "PATCH"))
        return PatchFormat::Ips;
    return PatchFormat::Unknown;
}

PatchResult ApplyPatch(ByteView patch, ByteView source)
{
    switch (DetectPatchFormat(patch)) {
    case PatchFormat::Bps:
        return ApplyBpsPatch(patch, source);
    case PatchFormat::Ips:
        return ApplyIpsPatch(patch, source);
    case PatchFormat::Unknown:
        break;
    }
    return PatchFailure("not a patch: it starts neither with \"BPS1\" (BPS) nor with \"PATCH\" (IPS)");
}
