// The CSV reader over arbitrary files: every problem names a line of the
// file (or 0 for a file without a header), and the entries it takes, written
// out again, read back as the same entries without a problem.
#include "fuzz/entry_check.h"
#include "fuzz/fuzz_check.h"
#include "translation/utf8.h"
#include "translation/csv_file.h"

#include <algorithm>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // A lone CR ends a line too.
    const int32_t lines = static_cast<int32_t>(std::count(text.begin(), text.end(), '\n')
                                               + std::count(text.begin(), text.end(), '\r')) + 1;
    const TranslationFile file = ReadCsv(text);
    // A UTF-16 file is one problem of the whole file, and nothing else.
    if (LooksLikeUtf16(text)) {
        Require(file.entries.empty() && file.problems.size() == 1 && file.problems[0].line == 0);
        return 0;
    }
    for (const FileProblem& problem : file.problems)
        Require(problem.line >= 0 && problem.line <= lines && !problem.message.empty());
    for (const TranslationEntry& entry : file.entries)
        Require(entry.fileLine >= 2 && entry.fileLine <= lines && entry.offset >= 0);

    RequireReadBack(file, ReadCsv(WriteCsv(file.entries)), false);
    return 0;
}
