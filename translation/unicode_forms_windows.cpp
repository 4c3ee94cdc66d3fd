// The Unicode forms through Windows' own functions (normaliz and kernel32):
// Debian packages no utf8proc built for MinGW, and every Windows since Vista
// has these.
#include "translation/unicode_forms.h"

#include <windows.h>

#include <algorithm>
#include <climits>

namespace {

std::wstring Utf16(std::string_view text)
{
    if (text.empty() || text.size() > INT_MAX)
        return {};
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (length <= 0)
        return {};
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, &wide[0], length);
    return wide;
}

std::string Utf8(const wchar_t* text, int length)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return {};
    std::string narrow(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, &narrow[0], size, nullptr, nullptr);
    return narrow;
}

// The UTF-16 of one character: one unit, or a surrogate pair.
std::wstring CharacterUtf16(char32_t codePoint)
{
    if (codePoint < 0x10000)
        return std::wstring(1, static_cast<wchar_t>(codePoint));
    const char32_t v = codePoint - 0x10000;
    return {static_cast<wchar_t>(0xD800 + (v >> 10)), static_cast<wchar_t>(0xDC00 + (v & 0x3FF))};
}

char32_t FirstCharacter(const std::wstring& text)
{
    if (text.size() >= 2 && text[0] >= 0xD800 && text[0] < 0xDC00 && text[1] >= 0xDC00 && text[1] < 0xE000)
        return 0x10000 + ((static_cast<char32_t>(text[0]) - 0xD800) << 10) + (static_cast<char32_t>(text[1]) - 0xDC00);
    return text.empty() ? 0 : static_cast<char32_t>(text[0]);
}

} // namespace

std::string ToNfc(std::string_view text)
{
    // ASCII is NFC as it is: most script text needs no call at all.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(text);
    const std::wstring wide = Utf16(text);
    if (wide.empty())
        return std::string(text);
    // The first call gives an estimate of the length; a second is needed
    // when the estimate was short.
    int capacity = NormalizeString(NormalizationC, wide.data(), static_cast<int>(wide.size()), nullptr, 0);
    for (int attempt = 0; attempt < 2 && capacity > 0; ++attempt) {
        std::wstring composed(static_cast<size_t>(capacity), L'\0');
        const int length =
            NormalizeString(NormalizationC, wide.data(), static_cast<int>(wide.size()), &composed[0], capacity);
        if (length > 0)
            return Utf8(composed.data(), length);
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER)
            break;
        capacity = -length;
    }
    return std::string(text);
}

bool IsCombiningMark(char32_t codePoint)
{
    // Wine marks letters with a diacritic (U+00E1, and U+00D8 that has no
    // decomposition) as nonspacing like the marks themselves; a letter is
    // alphabetic and a mark is not.
    const std::wstring unit = CharacterUtf16(codePoint);
    const int size = static_cast<int>(unit.size());
    WORD kinds[2] = {}, marks[2] = {};
    return GetStringTypeW(CT_CTYPE1, unit.data(), size, kinds) && GetStringTypeW(CT_CTYPE3, unit.data(), size, marks) &&
           (kinds[0] & C1_ALPHA) == 0 && (marks[0] & (C3_NONSPACING | C3_VOWELMARK)) != 0;
}

std::vector<char32_t> OtherCases(char32_t codePoint)
{
    std::vector<char32_t> cases;
    const std::wstring unit = CharacterUtf16(codePoint);
    for (DWORD mapping : {static_cast<DWORD>(LCMAP_UPPERCASE), static_cast<DWORD>(LCMAP_LOWERCASE)}) {
        wchar_t mapped[4] = {};
        const int length =
            LCMapStringW(LOCALE_INVARIANT, mapping, unit.data(), static_cast<int>(unit.size()), mapped, 4);
        const char32_t other = length > 0 ? FirstCharacter(std::wstring(mapped, static_cast<size_t>(length))) : 0;
        if (other != 0 && other != codePoint && (cases.empty() || cases.front() != other))
            cases.push_back(other);
    }
    return cases;
}
