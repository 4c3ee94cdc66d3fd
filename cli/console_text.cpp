/*
 * Carries text between the program and the console as UTF-8. Arguments come from the wide command
 * line on Windows, and output is turned into UTF-16 only when the stream is a console.
 * PrepareConsoleOutput belongs before the first write, since text mode would turn LF into CRLF.
 * WriteText escapes nothing, so text that may hold control characters has to pass through
 * InertText first.
 */
#include "cli/console_text.h"

#include "translation/utf8.h"

#ifdef _WIN32
#include "platform/win32.h"

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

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
    _setmode(_fileno(stderr), _O_BINARY);
    EarlierOutputCodePage = GetConsoleOutputCP();
    // Code page 0 means the query failed, so there is nothing to restore. The exit handler is
    // registered only after a change that worked.
    if (EarlierOutputCodePage != 0 && EarlierOutputCodePage != CP_UTF8 && SetConsoleOutputCP(CP_UTF8))
        std::atexit(RestoreOutputCodePage);
#endif
}

std::vector<std::string> ArgumentsAsUtf8(int argc, char** argv)
{
#ifdef _WIN32
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    // If the two counts differ, the wide list does not match argv, and argv is used instead.
    if (wide != nullptr && count == argc) {
        std::vector<std::string> arguments;
        for (int i = 1; i < count; ++i)
            arguments.push_back(Utf16ToUtf8(reinterpret_cast<const char16_t*>(wide[i])));
        LocalFree(wide);
        return arguments;
    }
    if (wide != nullptr)
        LocalFree(wide);
#endif
    // With argc 0 the start stays at argv, giving an empty list; argv + 1 would lie past the end.
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

bool WriteText(std::FILE* stream, const std::string& text)
{
#ifdef _WIN32
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    // GetConsoleMode fails for a file or pipe, which then takes the byte path below.
    if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
        // Bytes still buffered in the stream would otherwise appear after this text, which
        // bypasses the buffer.
        std::fflush(stream);
        // The whole text is converted at once, so that no character's bytes
        // reach the console in two writes, each of which it would take for
        // a broken character.
        const std::u16string wide = Utf8ToUtf16(text);
        for (size_t at = 0; at < wide.size();) {
            DWORD written = 0;
            const DWORD chunk = static_cast<DWORD>(WholeCharacterUnits(std::u16string_view(wide).substr(at), 8192));
            if (!WriteConsoleW(handle, reinterpret_cast<const wchar_t*>(wide.data()) + at, chunk, &written, nullptr) ||
                written == 0)
                return false;
            // Moves on by what was written, not by what was asked, so a partial write resumes
            // where it stopped. A write of 0 units counts as failure above, or the loop would
            // never end.
            at += written;
        }
        return true;
    }
#endif
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0;
}

size_t WholeCharacterUnits(std::u16string_view text, size_t most)
{
    if (text.size() <= most)
        return text.size();
    // A high surrogate last would leave its low one to the next write.
    const bool cut = most > 1 && text[most - 1] >= 0xD800 && text[most - 1] <= 0xDBFF;
    // With most 8192 and a high surrogate at index 8191, 8191 units are taken and the pair goes
    // whole into the next write.
    return cut ? most - 1 : most;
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
            // Only the one bad byte is skipped, so what follows is decoded afresh: C3 41 becomes
            // \xc3A.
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
            // Two digits are enough only while IsControlCharacter accepts nothing above U+00FF; a
            // larger value would index past the end of Hex.
            out += "\\u00";
            out += Hex[codePoint >> 4];
            out += Hex[codePoint & 0xF];
        }
        at += static_cast<size_t>(length);
    }
    return out;
}
