// File names are UTF-8 throughout the program, whatever the system. On
// Windows they become UTF-16 here, at the Win32 calls that open, look at,
// move and remove files (platform/file_names.h: the C library's), so that a name with any letter ("Tradução Jogo/pt.po")
// opens whatever the ANSI code page; a name the system gives back comes
// back as UTF-8. Elsewhere a name is its bytes, and these are the calls
// themselves.
#pragma once

#include "platform/win32.h"

#include <string>

#ifdef _WIN32

// The wide form of the UTF-8 `name`.
inline std::wstring WideFileName(const char* name)
{
    const int count = MultiByteToWideChar(CP_UTF8, 0, name, -1, nullptr, 0);
    if (count <= 1)
        return std::wstring();
    std::wstring wide(static_cast<size_t>(count), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, name, -1, &wide[0], count);
    wide.resize(static_cast<size_t>(count) - 1);
    return wide;
}

// The UTF-8 form of the wide `name`.
inline std::string Utf8FileName(const wchar_t* name)
{
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, name, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 1)
        return std::string();
    std::string text(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, name, -1, &text[0], bytes, nullptr, nullptr);
    text.resize(static_cast<size_t>(bytes) - 1);
    return text;
}

inline HANDLE CreateFileUtf8(const char* name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                             DWORD creation, DWORD flags, HANDLE templateFile)
{
    return CreateFileW(WideFileName(name).c_str(), access, share, security, creation, flags, templateFile);
}

inline DWORD GetFileAttributesUtf8(const char* name)
{
    return GetFileAttributesW(WideFileName(name).c_str());
}

inline BOOL MoveFileExUtf8(const char* from, const char* to, DWORD flags)
{
    return MoveFileExW(WideFileName(from).c_str(), WideFileName(to).c_str(), flags);
}

inline BOOL DeleteFileUtf8(const char* name)
{
    return DeleteFileW(WideFileName(name).c_str());
}

// The name of the open `file` in UTF-8, or false.
inline bool FinalPathUtf8(HANDLE file, DWORD flags, std::string* name)
{
    wchar_t wide[MAX_PATH * 4];
    const DWORD length = GetFinalPathNameByHandleW(file, wide, MAX_PATH * 4, flags);
    if (length == 0 || length >= MAX_PATH * 4)
        return false;
    *name = Utf8FileName(wide);
    return true;
}

#else
inline HANDLE CreateFileUtf8(const char* name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                             DWORD creation, DWORD flags, HANDLE templateFile)
{
    return CreateFileA(name, access, share, security, creation, flags, templateFile);
}

inline DWORD GetFileAttributesUtf8(const char* name)
{
    return GetFileAttributesA(name);
}

inline BOOL MoveFileExUtf8(const char* from, const char* to, DWORD flags)
{
    return MoveFileExA(from, to, flags);
}

inline BOOL DeleteFileUtf8(const char* name)
{
    return DeleteFileA(name);
}

inline bool FinalPathUtf8(HANDLE file, DWORD flags, std::string* name)
{
    char bytes[4096];
    const DWORD length = GetFinalPathNameByHandleA(file, bytes, sizeof bytes, flags);
    if (length == 0 || length >= sizeof bytes)
        return false;
    *name = bytes;
    return true;
}

#endif
