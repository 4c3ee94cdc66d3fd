// The PO reader over arbitrary files: it never reads outside the text, every
// problem names a line of the file, and the entries it takes, written out
// again, read back as the same entries without a problem.
#include "fuzz/entry_check.h"
#include "translation/po_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CheckLineFormat(std::string_view(reinterpret_cast<const char*>(data), size), ReadPo,
                    [](const std::vector<TranslationEntry>& entries) { return WritePo(entries); });
    return 0;
}
