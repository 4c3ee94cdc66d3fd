#include "cli/console_text.h"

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
