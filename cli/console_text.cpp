#include "cli/console_text.h"

#include "translation/utf8.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdlib>

// The console's output code page before the program set UTF-8, given back at exit.
static UINT EarlierOutputCodePage = 0;

static void RestoreOutputCodePage()
{
    SetConsoleOutputCP(EarlierOutputCodePage);
}
#endif

void PrepareConsoleOutput()
{
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
    EarlierOutputCodePage = GetConsoleOutputCP();
    if (EarlierOutputCodePage != 0 && EarlierOutputCodePage != CP_UTF8 && SetConsoleOutputCP(CP_UTF8))
        std::atexit(RestoreOutputCodePage);
#endif
}

std::string ArgumentAsUtf8(const std::string& argument)
{
#ifdef _WIN32
    if (argument.empty())
        return argument;
    const int size = static_cast<int>(argument.size());
    const int wide = MultiByteToWideChar(CP_ACP, 0, argument.data(), size, nullptr, 0);
    if (wide <= 0)
        return argument;
    std::wstring text(static_cast<size_t>(wide), L'\0');
    MultiByteToWideChar(CP_ACP, 0, argument.data(), size, &text[0], wide);
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), wide, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0)
        return argument;
    std::string utf8(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), wide, &utf8[0], bytes, nullptr, nullptr);
    return utf8;
#else
    return argument;
#endif
}

std::string InertText(std::string_view text)
{
    static const char Hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const uint8_t byte = static_cast<uint8_t>(text[at]);
        char32_t codePoint = byte;
        const int length = byte < 0x80 ? 1 : DecodeUtf8At(text, at, &codePoint);
        if (length == 0) {
            out += "\\x";
            out += Hex[byte >> 4];
            out += Hex[byte & 0xF];
            ++at;
            continue;
        }
        if (!IsControlCharacter(codePoint)) {
            out.append(text, at, static_cast<size_t>(length));
        } else if (codePoint == '\n') {
            out += "\\n";
        } else if (codePoint == '\r') {
            out += "\\r";
        } else if (codePoint == '\t') {
            out += "\\t";
        } else if (codePoint < 0x80) {
            out += "\\x";
            out += Hex[codePoint >> 4];
            out += Hex[codePoint & 0xF];
        } else {
            out += "\\u00";
            out += Hex[codePoint >> 4];
            out += Hex[codePoint & 0xF];
        }
        at += static_cast<size_t>(length);
    }
    return out;
}
