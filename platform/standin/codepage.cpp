// Code pages: Windows-1252 in full (the program's text characters), and the
// ASCII half of any other ANSI code page a test sets.
#include "platform/standin/model.h"

static const UINT Windows1252 = 1252;
static const WCHAR ReplacementCharacter = 0xFFFD;

// The ANSI code page GetACP reports; set by SetAnsiCodePage, 1252 after Reset.
static UINT AnsiCodePage = Windows1252;

// Code points of the bytes 0x80 to 0x9F in Windows-1252. The five bytes the
// code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1
// control of the same value, as Windows converts them; every other byte is
// its own Latin-1 code point.
static const WCHAR HighControlRange[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

UINT WINAPI GetACP(void)
{
    return AnsiCodePage;
}

void standin::SetAnsiCodePage(UINT codePage)
{
    AnsiCodePage = codePage;
}

void standin::model::ResetCodePage()
{
    AnsiCodePage = Windows1252;
}

static UINT ResolveCodePage(UINT codePage)
{
    return codePage == CP_ACP ? AnsiCodePage : codePage;
}

static WCHAR ByteToWide(UINT codePage, unsigned char byte)
{
    if (byte < 0x80)
        return byte;
    if (codePage != Windows1252)
        return ReplacementCharacter;
    if (byte < 0xA0)
        return HighControlRange[byte - 0x80];
    return byte;
}

// The byte of `wide` in the code page, or -1 when it has none.
static int WideToByte(UINT codePage, WCHAR wide)
{
    if (wide < 0x80)
        return wide;
    if (codePage != Windows1252)
        return -1;
    if (wide >= 0xA0 && wide <= 0xFF)
        return wide;
    for (int i = 0; i < 32; ++i) {
        if (HighControlRange[i] == wide)
            return 0x80 + i;
    }
    return -1;
}

// How many characters a conversion takes: `count`, or for a negative count
// the zero-terminated text with its terminating zero, which is converted too.
template <typename Char>
static size_t CharactersToConvert(const Char* text, int count)
{
    if (count >= 0)
        return static_cast<size_t>(count);
    size_t length = 0;
    while (text[length] != 0)
        ++length;
    return length + 1;
}

int WINAPI MultiByteToWideChar(UINT codePage, DWORD, LPCSTR multiByte, int multiByteCount, LPWSTR wide,
                               int wideCount)
{
    if (!multiByte || multiByteCount == 0 || wideCount < 0 || (wideCount > 0 && !wide)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    codePage = ResolveCodePage(codePage);
    size_t count = CharactersToConvert(multiByte, multiByteCount);
    if (wideCount == 0)
        return static_cast<int>(count);
    if (count > static_cast<size_t>(wideCount)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    for (size_t i = 0; i < count; ++i)
        wide[i] = ByteToWide(codePage, static_cast<unsigned char>(multiByte[i]));
    return static_cast<int>(count);
}

int WINAPI WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR wide, int wideCount, LPSTR multiByte,
                               int multiByteCount, LPCSTR defaultChar, LPBOOL usedDefaultChar)
{
    if (!wide || wideCount == 0 || multiByteCount < 0 || (multiByteCount > 0 && !multiByte)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    codePage = ResolveCodePage(codePage);
    size_t count = CharactersToConvert(wide, wideCount);
    if (usedDefaultChar)
        *usedDefaultChar = FALSE;
    if (multiByteCount > 0 && count > static_cast<size_t>(multiByteCount)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    const char fallback = defaultChar ? defaultChar[0] : '?';
    for (size_t i = 0; i < count; ++i) {
        int byte = WideToByte(codePage, wide[i]);
        if (byte < 0 && usedDefaultChar)
            *usedDefaultChar = TRUE;
        if (multiByteCount > 0)
            multiByte[i] = byte < 0 ? fallback : static_cast<char>(byte);
    }
    return static_cast<int>(count);
}
