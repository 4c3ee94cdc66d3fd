// UTF-8 decoding and the script text reader over arbitrary bytes. Valid
// UTF-8 decoded and encoded again gives the same bytes, an error points into
// the text, and units written as text read back as the same units. As a
// search text (find), every position matches at least one unit, the
// positions stop at the limit, and a text that reads as units searches for
// exactly those units.
#include "fuzz/fuzz_check.h"
#include "rom/byte_order.h"
#include "rom/char_table.h"
#include "translation/script_text.h"
#include "translation/search_text.h"
#include "translation/utf8.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

static void CheckDecoding(std::string_view text)
{
    Utf8Error error;
    const bool valid = CheckUtf8(text, &error);
    const std::string_view body = SkipUtf8Bom(text);
    std::string encoded;
    size_t characters = 0;
    bool decodable = true;
    for (size_t at = 0; at < body.size();) {
        char32_t codePoint = 0;
        const int length = DecodeUtf8At(body, at, &codePoint);
        if (length == 0) {
            decodable = false;
            break;
        }
        Require(codePoint <= 0x10FFFF && (codePoint < 0xD800 || codePoint > 0xDFFF));
        AppendUtf8(codePoint, encoded);
        at += static_cast<size_t>(length);
        ++characters;
    }
    Require(valid == decodable);
    if (valid) {
        Require(encoded == body);
    } else {
        Require(error.line >= 1 && error.column >= 1 && static_cast<size_t>(error.column) <= body.size());
        Require(!error.message.empty());
    }
}

static void CheckScriptText(std::string_view text)
{
    std::vector<uint16_t> units;
    std::vector<TextProblem> problems;
    const bool read = TextToUnits(text, &units, &problems);
    Require(read == problems.empty());
    Require(units.size() <= text.size());
    for (const TextProblem& problem : problems)
        Require(problem.column >= 1 && static_cast<size_t>(problem.column) <= text.size());
    if (read) {
        std::vector<uint16_t> again;
        Require(TextToUnits(UnitsToText(units), &again, &problems) && again == units);
    }

    // The same bytes taken as image units, little-endian.
    std::vector<uint16_t> imageUnits;
    for (size_t at = 0; at + 1 < text.size(); at += 2)
        imageUnits.push_back(Load16LE(reinterpret_cast<const uint8_t*>(text.data()) + at));
    std::vector<uint16_t> back;
    Require(TextToUnits(UnitsToText(imageUnits), &back, &problems) && back == imageUnits);
}

static void CheckSearchText(std::string_view text)
{
    constexpr size_t Limit = 79;
    std::vector<uint16_t> units;
    std::vector<TextProblem> problems;
    const bool read = TextToUnits(text, &units, &problems);
    for (bool ignoreCase : {false, true}) {
        bool truncated = false;
        const std::vector<UnitChoice> choices = SearchUnits(text, ignoreCase, Limit, &problems, &truncated);
        Require(choices.size() <= Limit && (!truncated || choices.size() == Limit));
        for (const UnitChoice& choice : choices)
            Require(!choice.empty());
        if (read && !ignoreCase) {
            Require(problems.empty() && truncated == (units.size() > Limit));
            Require(choices.size() == std::min(units.size(), Limit));
            for (size_t i = 0; i < choices.size(); ++i)
                Require(choices[i] == UnitChoice{units[i]});
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckDecoding(text);
    CheckScriptText(text);
    CheckSearchText(text);
    return 0;
}
