// The one seam to the operating system. Every source that names a Win32
// type, constant or function includes this header and nothing else of the
// platform: on Windows it is <windows.h>; elsewhere it is the POSIX
// implementation of the Win32 file calls that the image files use.
#pragma once

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include "platform/posix/win32_files.h"
#endif
