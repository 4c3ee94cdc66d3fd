/*
 * Passes UTF-8 names to the C library, converted to wide strings and back on Windows and unchanged
 * elsewhere, where the bytes are already what the system takes.
 */
#include "platform/file_names.h"

#ifdef _WIN32
#include "platform/win32_names.h"

#include <cstdlib>

int StatUtf8(const char* name, FileStatus* status)
{
    return _wstat64(WideFileName(name).c_str(), status);
}

std::FILE* OpenUtf8(const char* name, const char* mode)
{
    return _wfopen(WideFileName(name).c_str(), WideFileName(mode).c_str());
}

bool FullPathUtf8(const char* name, std::string* full)
{
    // Room for 1040 characters with the terminating zero; a longer full path fails and leaves
    // `full` untouched.
    wchar_t wide[MAX_PATH * 4];
    if (_wfullpath(wide, WideFileName(name).c_str(), MAX_PATH * 4) == nullptr)
        return false;
    *full = Utf8FileName(wide);
    return true;
}
#else
#include <climits>
#include <cstdlib>

int StatUtf8(const char* name, FileStatus* status)
{
    return stat(name, status);
}

std::FILE* OpenUtf8(const char* name, const char* mode)
{
    return std::fopen(name, mode);
}

bool FullPathUtf8(const char* name, std::string* full)
{
    char resolved[PATH_MAX];
    // Unlike _wfullpath, this resolves links and fails when the name does not exist.
    if (realpath(name, resolved) == nullptr)
        return false;
    *full = resolved;
    return true;
}
#endif
