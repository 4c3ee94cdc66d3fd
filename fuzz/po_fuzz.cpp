// The PO reader over arbitrary files: it never reads outside the text, every
// problem names a line of the file, and the entries it takes, written out
// again, read back as the same entries without a problem.
#include "fuzz/entry_check.h"
#include "fuzz/fuzz_check.h"
#include "translation/utf8.h"
#include "translation/po_file.h"

#include <algorithm>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const int32_t lines = static_cast<int32_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    const TranslationFile file = ReadPo(text);
    // A UTF-16 file is one problem of the whole file, and nothing else.
    if (LooksLikeUtf16(text)) {
        Require(file.entries.empty() && file.problems.size() == 1 && file.problems[0].line == 0);
        return 0;
    }
    for (const FileProblem& problem : file.problems)
        Require(problem.line >= 1 && problem.line <= lines && !problem.message.empty());
    for (const TranslationEntry& entry : file.entries)
        Require(entry.fileLine >= 1 && entry.fileLine <= lines && entry.offset >= 0);

    const TranslationFile again = ReadPo(WritePo(file.entries));
    Require(again.problems.empty());
    Require(again.entries.size() == file.entries.size());
    for (size_t i = 0; i < file.entries.size(); ++i)
        Require(SameEntry(again.entries[i], file.entries[i]));
    return 0;
}
