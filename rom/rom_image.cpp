#include "rom/rom_image.h"

#include "platform/win32.h"
#include "rom/image_file.h"

#include <cstring>

RomImage ReferenceImage;
RomImage WorkingImage;

const char ReferenceFileName[] = "Kestovar.gba";
const char WorkingFileName[] = "Kestovar_Hack.gba";
const char WorkingTempFileName[] = "Kestovar_Hack.gba.saving";

// Set by LoadImages and by each successful save: whether the working file's
// content up to the image size is what WorkingImage was made from.
static bool WorkingFileLoaded = false;

ImageLoadReport LoadImages()
{
    ImageLoadReport report;
    report.referenceLoaded = ReadImageFile(ReferenceFileName, ReferenceImage).ok;
    report.workingLoaded = ReadImageFile(WorkingFileName, WorkingImage).ok;
    WorkingFileLoaded = report.workingLoaded;
    return report;
}

bool SaveWorkingImage()
{
    // A working file that could not be read at start-up is not what the image
    // holds: overwriting it would destroy it.
    bool fileExists = GetFileAttributesA(WorkingFileName) != INVALID_FILE_ATTRIBUTES;
    if (fileExists && !WorkingFileLoaded)
        return false;
    if (!WriteImageFile(WorkingFileName, WorkingImage).ok)
        return false;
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
