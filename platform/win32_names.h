// File names are UTF-8 throughout the program, whatever the system. On
// Windows they become UTF-16 here, at the Win32 calls that open, look at,
// move and remove files, so that a name with any letter ("Tradução Jogo/pt.po")
// opens whatever the ANSI code page; a name the system gives back comes
// back as UTF-8. Windows only.
#pragma once

#include "platform/win32.h"

#include <string>

#ifdef _WIN32

// A name the system writes into the room it is given: asked again with the
// room it says it needs, so that a name of any length comes whole. `ask`
// writes into (room, size) and returns the name's length, or what it needs.
template <class Char, class Ask>
bool GrownName(Ask ask, std::basic_string<Char>* name)
{
    std::basic_string<Char> room(256, Char());
    for (;;) {
        const DWORD length = ask(&room[0], static_cast<DWORD>(room.size()));
        if (length == 0)
            return false;
        if (length < room.size()) {
            room.resize(length);
            *name = room;
            return true;
        }
        room.resize(length);
    }
}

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

// `name` in full, from the current folder, as UTF-8; false when the system
// cannot say.
inline bool FullPathNameUtf8(const char* name, std::string* full)
{
    const std::wstring wide = WideFileName(name);
    std::wstring grown;
    if (!GrownName<wchar_t>([&](wchar_t* room, DWORD size) { return GetFullPathNameW(wide.c_str(), size, room, NULL); },
                            &grown))
        return false;
    *full = Utf8FileName(grown.c_str());
    return true;
}

// The name of the open `file`, links resolved, as UTF-8; false when it has none.
inline bool FinalPathNameUtf8(HANDLE file, std::string* name)
{
    std::wstring grown;
    if (!GrownName<wchar_t>(
            [&](wchar_t* room, DWORD size) {
                return GetFinalPathNameByHandleW(file, room, size, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
            },
            &grown))
        return false;
    *name = Utf8FileName(grown.c_str());
    return true;
}

#endif
