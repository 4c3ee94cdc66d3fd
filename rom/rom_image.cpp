#include "rom/rom_image.h"

#include <cstring>

RomImage ReferenceImage;
RomImage WorkingImage;

const char ReferenceFileName[] = "Kestovar.gba";
const char WorkingFileName[] = "Kestovar_Hack.gba";
const char WorkingTempFileName[] = "Kestovar_Hack.gba.saving";

static const char OpenFailedText[] = "Unable to open input file";
static const char SaveFailedText[] = "Unable to save output file";
static const char ErrorCaption[] = "Error";

// Set by LoadImages and by each successful save: whether the working file's
// content up to the image size is what WorkingImage was made from.
static bool WorkingFileLoaded = false;

// Copy buffer for the part of a working file that lies beyond the image.
static uint8_t TailBuffer[64 * 1024];

// Reads the first RomImageSize bytes of `fileName` into `image`; a shorter
// file leaves the rest zero. A file that cannot be opened gets a warning
// owned by `owner` and leaves the image as it was. Returns whether it opened.
static bool LoadImageFile(HWND owner, const char* fileName, RomImage& image)
{
    HANDLE file = CreateFileA(fileName, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) {
        MessageBoxA(owner, OpenFailedText, ErrorCaption, MB_ICONWARNING);
        return false;
    }
    DWORD read = 0;
    ReadFile(file, image.bytes, RomImageSize, &read, NULL);
    CloseHandle(file);
    return true;
}

void LoadImages(HWND owner)
{
    LoadImageFile(owner, ReferenceFileName, ReferenceImage);
    WorkingFileLoaded = LoadImageFile(owner, WorkingFileName, WorkingImage);
}

static bool WriteAll(HANDLE file, const void* data, DWORD count)
{
    DWORD written = 0;
    return WriteFile(file, data, count, &written, NULL) && written == count;
}

// Appends to `out` whatever the existing working file holds beyond the image
// size, so that saving a 16 or 32 MiB cartridge does not cut it.
static bool CopyWorkingFileTail(HANDLE out)
{
    HANDLE in = CreateFileA(WorkingFileName, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, NULL);
    if (in == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size;
    bool ok = GetFileSizeEx(in, &size) != 0;
    if (ok && size.QuadPart > RomImageSize) {
        LARGE_INTEGER start;
        start.QuadPart = RomImageSize;
        ok = SetFilePointerEx(in, start, NULL, FILE_BEGIN) != 0;
        LONGLONG left = size.QuadPart - RomImageSize;
        while (ok && left > 0) {
            DWORD want = left < (LONGLONG)sizeof TailBuffer ? (DWORD)left : (DWORD)sizeof TailBuffer;
            DWORD got = 0;
            ok = ReadFile(in, TailBuffer, want, &got, NULL) && got == want && WriteAll(out, TailBuffer, got);
            left -= got;
        }
    }
    CloseHandle(in);
    return ok;
}

// Writes the image (and the tail of the working file, when there is one) to
// the temporary file and moves it over the working file. Leaves no temporary
// file behind on failure.
static bool ReplaceWorkingFile(bool fileExists)
{
    HANDLE out = CreateFileA(WorkingTempFileName, GENERIC_WRITE, FILE_SHARE_READ, NULL, CREATE_ALWAYS,
                             FILE_FLAG_SEQUENTIAL_SCAN, NULL);
    if (out == INVALID_HANDLE_VALUE)
        return false;
    bool ok = WriteAll(out, WorkingImage.bytes, RomImageSize) && (!fileExists || CopyWorkingFileTail(out)) &&
              FlushFileBuffers(out);
    CloseHandle(out);
    ok = ok && MoveFileExA(WorkingTempFileName, WorkingFileName,
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok)
        DeleteFileA(WorkingTempFileName);
    return ok;
}

bool SaveWorkingImage(HWND owner)
{
    DWORD attributes = GetFileAttributesA(WorkingFileName);
    bool fileExists = attributes != INVALID_FILE_ATTRIBUTES;
    // A working file that could not be read at start-up is not what the image
    // holds: overwriting it would destroy it. One the user marked read-only
    // is never replaced either; Windows refuses the replacing move by itself,
    // but Wine carries it out.
    bool keepFile = fileExists && (!WorkingFileLoaded || (attributes & FILE_ATTRIBUTE_READONLY) != 0);
    if (keepFile || !ReplaceWorkingFile(fileExists)) {
        MessageBoxA(owner, SaveFailedText, ErrorCaption, MB_ICONWARNING);
        return false;
    }
    WorkingFileLoaded = true;
    return true;
}

bool WorkingImageHoldsFile()
{
    return WorkingFileLoaded;
}

void ResetImages()
{
    std::memset(ReferenceImage.bytes, 0, RomImageSize);
    std::memset(WorkingImage.bytes, 0, RomImageSize);
    WorkingFileLoaded = false;
}
