#include "win32/window_document.h"

#include "platform/win32_names.h"
#include "platform/win32.h"
#include "rom/image_file.h"

#include <cstring>

RomImage ReferenceImage;
RomImage WorkingImage;

// Set by LoadImages and by each successful save: whether the working file's
// content up to the image size is what WorkingImage was made from.
static bool WorkingFileLoaded = false;

// Set with WorkingFileLoaded: the working file as it was read or last saved.
static FileState WorkingFileState = AbsentFile;

// CRC-32 of WorkingImage as LoadImages left it or the last save wrote it.
static uint32_t HeldWorkingChecksum = 0;

static uint32_t WorkingImageChecksum()
{
    return ContinueChecksum(0, WorkingImage.bytes, RomImageSize);
}

ImageLoadReport LoadImages()
{
    ImageLoadReport report;
    report.referenceLoaded = ReadImageFile(ReferenceFileName, ReferenceImage).ok;
    report.workingLoaded = ReadImageFile(WorkingFileName, WorkingImage, &WorkingFileState).ok;
    WorkingFileLoaded = report.workingLoaded;
    HeldWorkingChecksum = WorkingImageChecksum();
    return report;
}

bool SaveWorkingImage()
{
    // A working file that could not be read at start-up is not what the image
    // holds: overwriting it would destroy it.
    bool fileExists = LookAtPath(WorkingFileName).kind != PathKind::Missing;
    if (fileExists && !WorkingFileLoaded)
        return false;
    if (!WriteImageFile(WorkingFileName, WorkingImage, &WorkingFileState).ok)
        return false;
    WorkingFileLoaded = true;
    HeldWorkingChecksum = WorkingImageChecksum();
    return true;
}

SaveResult SaveWorkingImageUnlessChanged()
{
    // A file that was not read has no state to compare with: SaveWorkingImage
    // creates it when it is still missing and never replaces one that is there.
    if (!WorkingFileLoaded)
        return SaveWorkingImage() ? SaveResult::Saved : SaveResult::Failed;
    FileChange change = FileChange::None;
    if (WriteImageFileIfUnchanged(WorkingFileName, WorkingImage, WorkingFileState, change).ok) {
        WorkingFileLoaded = true;
        HeldWorkingChecksum = WorkingImageChecksum();
        return SaveResult::Saved;
    }
    switch (change) {
    case FileChange::Gone: return SaveResult::FileGone;
    case FileChange::Appeared:
    case FileChange::OtherSize:
    case FileChange::OtherTime:
    case FileChange::OtherContent: return SaveResult::FileChanged;
    case FileChange::None: // the write itself failed
    case FileChange::Unreadable: // held by another program without sharing, or no file any more: not saved
        break;
    }
    return SaveResult::Failed;
}

bool WorkingImageUnsaved()
{
    return WorkingImageChecksum() != HeldWorkingChecksum;
}

void ResetImages()
{
    std::memset(ReferenceImage.bytes, 0, RomImageSize);
    std::memset(WorkingImage.bytes, 0, RomImageSize);
    WorkingFileLoaded = false;
    WorkingFileState = AbsentFile;
    HeldWorkingChecksum = WorkingImageChecksum();
}
