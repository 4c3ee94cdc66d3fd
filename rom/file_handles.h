// Opening files by name, for the file code of rom/ alone.
#pragma once

#include "platform/win32_names.h"

// Opens `path` for reading. A file that is not a regular file on a disk (a
// device, a pipe) does not open (ERROR_OPEN_FAILED): a read of it could
// block or run on without end. Wine opens such files; the POSIX layer
// refuses them by itself.
HANDLE OpenForReading(const char* path);

// Opens `path` only to ask about the file, whoever else has it open.
HANDLE OpenToLookAt(const char* path);

// Whether two open handles are of one file: its volume and index, and, so
// that two file systems that number their files alike are not taken for
// one, its size and write time.
bool SameOpenFile(HANDLE a, HANDLE b);
