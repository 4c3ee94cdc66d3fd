// The C library's file calls for UTF-8 names: on Windows through the wide
// calls, so that a name with any letter opens whatever the ANSI code page,
// and a name the system gives back comes back as UTF-8; elsewhere the calls
// themselves. No Win32 header comes with it.
#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <string>

#ifdef _WIN32
using FileStatus = struct _stat64;
#else
using FileStatus = struct stat;
#endif

int StatUtf8(const char* name, FileStatus* status);
std::FILE* OpenUtf8(const char* name, const char* mode);

// The full path of `name`, or false.
bool FullPathUtf8(const char* name, std::string* full);
