// The one seam to the window system. Every source that names a Win32 type,
// constant or function includes this header and nothing else of the platform:
// on Windows it is <windows.h>; elsewhere it is the project's own stand-in,
// which does real file operations over POSIX and models windows, messages,
// dialogs and device contexts in process so that tests can drive them.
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
#include "standin/win32_standin.h"
#endif
