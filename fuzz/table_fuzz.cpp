// The table file reader over arbitrary files: every problem names a line of
// the file (LF, CRLF and CR alone each ending one), in line order; every
// text it takes is UTF-8 of at most MaxEntryCharacters characters, without
// the token brackets or any control character; and through the table it gives, units read as text that encodes
// back to the same text in no more codes, and any text that encodes at all
// reads back as its NFC form.
#include "fuzz/fuzz_check.h"
#include "translation/script_text.h"
#include "translation/table_file.h"
#include "translation/unicode_forms.h"
#include "translation/utf8.h"

#include <algorithm>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    int32_t lines = 1;
    for (size_t i = 0; i < size; ++i)
        lines += text[i] == '\n' || (text[i] == '\r' && (i + 1 == size || text[i + 1] != '\n'));
    const TableFile file = ReadTableFile(text);
    int32_t previous = 0;
    for (const FileProblem& problem : file.problems) {
        Require(problem.line >= 1 && problem.line <= lines && problem.line >= previous && !problem.message.empty());
        previous = problem.line;
    }
    for (uint16_t code = 0; code < CharTableSize; ++code) {
        if (const std::string* entry = file.table.TextOf(code)) {
            Utf8Error error;
            Require(!entry->empty() && entry->find_first_of("<>") == std::string::npos && CheckUtf8(*entry, &error));
            size_t characters = 0;
            for (size_t at = 0; at < entry->size(); ++characters) {
                char32_t codePoint = 0;
                const int length = DecodeUtf8At(*entry, at, &codePoint);
                Require(length > 0 && !IsControlCharacter(codePoint));
                at += static_cast<size_t>(length);
            }
            Require(characters <= MaxEntryCharacters);
        }
    }
    Require(file.table.TextOf(CharTableSize) == nullptr);

    // Units from the input's bytes, codes and other units alike.
    std::vector<uint16_t> units;
    for (size_t i = 0; i < size && i < 64; ++i)
        units.push_back(static_cast<uint16_t>(data[i] < 0xF0 ? data[i] % 96 : 0xFF00 | data[i]));
    // Where entries run together into text that NFC would change (a code's
    // text starting with a combining mark), encoding reads it composed.
    const std::string shown = UnitsToText(file.table, units);
    std::vector<uint16_t> back;
    std::vector<TextProblem> problems;
    if (ToNfc(shown) == shown) {
        Require(TextToUnits(file.table, shown, &back, &problems));
        Require(back.size() <= units.size() && UnitsToText(file.table, back) == shown);
    }

    // The file itself as a translation: encoded, it reads back composed.
    const std::string_view translation = text.substr(0, 512);
    if (TextToUnits(file.table, translation, &back, &problems))
        Require(UnitsToText(file.table, back) == ToNfc(translation));
    else
        Require(!problems.empty());
    return 0;
}
