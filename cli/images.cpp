/*
 * Loads the images of a command into heap memory and writes the working one back. What a load
 * notes in the FileState must be kept by the caller and handed to the save, which compares it with
 * the file on disk before it writes. A failure is reported here, so callers only need to return
 * their failure code.
 */
#include "cli/images.h"

#include "cli/cli_messages.h"
#include "cli/input_files.h"
#include "platform/file_access.h"
#include "rom/image_file.h"

#include <cerrno>
#include <cstring>

// The folder holding `path`, by its full path, as a user would look for it.
static std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    // "dir/a.gba" gives "dir" and "a.gba" gives ".". For "/a.gba" the slash is at 0, and one
    // character is kept so that the root does not become an empty name.
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    return FullPathName(folder.c_str());
}

ImageHandle LoadImage(const std::string& path, FileState* state)
{
    ImageHandle image(NewImage());
    if (!image) {
        ReportProblemAt(path, 0, "Not enough memory for the image");
        return nullptr;
    }
    const FileResult result = ReadImageFile(path.c_str(), *image, state, ImageFileCap);
    if (result.ok)
        return image;
    // A missing file and a missing folder get the same message, with the full folder path, since a
    // relative name alone does not tell where the search took place.
    if (result.kind == FileErrorKind::Missing || result.kind == FileErrorKind::MissingFolder)
        ReportProblemAt(path, 0, std::string(std::strerror(ENOENT)) + " in " + FolderOf(path) +
                                     " (--reference FILE and --working FILE name other images)");
    else if (result.kind == FileErrorKind::TooLarge)
        ReportOverCap(path, InputKind::Image, LookAtPath(path.c_str()).size);
    else
        ReportFileProblem(path, result);
    return nullptr;
}

bool LoadBothImages(const CommandContext& context, ImageHandle* reference, ImageHandle* working,
                    FileState* workingState, FileState* referenceState)
{
    *reference = LoadImage(context.referencePath, referenceState);
    // The working image is not read once the reference has failed, so one message appears. When
    // the working image fails, `*reference` stays loaded.
    if (!*reference)
        return false;
    *working = LoadImage(context.workingPath, workingState);
    return *working != nullptr;
}

bool SaveWorkingFile(const std::string& command, const std::string& path, const RomImage& image, FileState& read)
{
    // Another program's work (the window's SAVE FILE, a hex editor) that
    // landed since the read is never overwritten.
    FileChange change = FileChange::None;
    const FileResult saved = WriteImageFileIfUnchanged(path.c_str(), image, read, change);
    // The change is tested before `saved.ok`, because its message tells the user to run the
    // command again, which the general failure message does not.
    if (change != FileChange::None) {
        ReportProblem(command + ": " + path + " " + FileChangeText(change) + "; nothing was written (run " + command +
                      " again on the file as it is now)");
        return false;
    }
    if (!saved.ok)
        ReportProblemAt(path, 0, saved.reason + "; the file was not changed");
    return saved.ok;
}
