/*
 * Runs one patch through libmgba in memory: the bytes become a VFile, loadPatch recognises the
 * format and fills in the callbacks, and those size and write the output.
 */
#include "tests/unit/patch/mgba_peer.h"

extern "C" {
#include <mgba-util/patch.h>
#include <mgba-util/vfs.h>
}

namespace patch_testing {

bool ApplyWithMgba(const std::vector<uint8_t>& patch, const std::vector<uint8_t>& source,
                   std::vector<uint8_t>* output, std::string* reason)
{
    VFile* file = VFileFromConstMemory(patch.data(), patch.size());
    if (!file) {
        *reason = "VFileFromConstMemory failed";
        return false;
    }
    Patch loaded = {};
    bool ok = loadPatch(file, &loaded);
    if (!ok) {
        *reason = "loadPatch does not take the patch";
    } else {
        // applyPatch writes into a buffer of fixed size, so outputSize has to come first.
        output->assign(loaded.outputSize(&loaded, source.size()), 0);
        ok = loaded.applyPatch(&loaded, source.data(), source.size(), output->data(), output->size());
        if (!ok)
            *reason = "applyPatch refuses the patch";
    }
    file->close(file);
    return ok;
}

}  // namespace patch_testing
