// The Windows headers, for the Windows shells and the Win32 file system:
// every source that names a Win32 type, constant or function includes this
// header. Files go through platform/file_system.h everywhere.
#pragma once

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif
