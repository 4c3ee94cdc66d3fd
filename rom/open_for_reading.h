// Opening a file to read it, for the file code of rom/ alone.
#pragma once

#include "platform/win32.h"

// Opens `path` for reading. A file that is not a regular file on a disk (a
// device, a pipe) does not open (ERROR_OPEN_FAILED): a read of it could
// block or run on without end. Wine opens such files; the POSIX layer
// refuses them by itself.
HANDLE OpenForReading(const char* path);
