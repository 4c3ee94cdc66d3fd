// The Unicode forms through utf8proc, for every build but Windows'.
#include "translation/unicode_forms.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstdlib>

std::string ToNfc(std::string_view text)
{
    // ASCII is NFC as it is: most script text needs no call at all.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(text);
    utf8proc_uint8_t* composed = nullptr;
    // The size is passed and UTF8PROC_NULLTERM is not set, so a NUL inside the text does not end
    // it.
    const utf8proc_ssize_t length =
        utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()), static_cast<utf8proc_ssize_t>(text.size()),
                     &composed, static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
    // A negative length is an error code, as for invalid UTF-8; the text then goes back unchanged.
    if (length < 0)
        return std::string(text);
    std::string result(reinterpret_cast<const char*>(composed), static_cast<size_t>(length));
    // utf8proc_map allocates its result with malloc, so it is freed here once copied.
    std::free(composed);
    return result;
}

bool IsCombiningMark(char32_t codePoint)
{
    const utf8proc_category_t category = utf8proc_category(static_cast<utf8proc_int32_t>(codePoint));
    return category == UTF8PROC_CATEGORY_MN || category == UTF8PROC_CATEGORY_MC || category == UTF8PROC_CATEGORY_ME;
}

std::vector<char32_t> OtherCases(char32_t codePoint)
{
    std::vector<char32_t> cases;
    const auto c = static_cast<utf8proc_int32_t>(codePoint);
    // A letter usually equals one of its two forms, which is skipped: 'a' gives only 'A'. The
    // titlecase U+01C5 differs from both and gives U+01C4, then U+01C6.
    for (utf8proc_int32_t other : {utf8proc_toupper(c), utf8proc_tolower(c)})
        if (other != c && (cases.empty() || cases.front() != static_cast<char32_t>(other)))
            cases.push_back(static_cast<char32_t>(other));
    return cases;
}
