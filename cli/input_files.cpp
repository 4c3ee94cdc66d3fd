#include "cli/input_files.h"

#include "cli/cli_messages.h"
#include "cli/image_memory.h"
#include "rom/file_access.h"

#include <cerrno>
#include <cstring>

// Anything but a regular file, a FIFO or a device such as /dev/null, would
// block a read, or be replaced by the save's move.
bool RegularOrMissing(const std::string& path, bool missingIsFine)
{
    const PathInfo info = LookAtPath(path.c_str());
    switch (info.kind) {
    case PathKind::RegularFile: return true;
    case PathKind::Missing:
        if (missingIsFine)
            return true;
        ReportProblemAt(path, 0, std::strerror(ENOENT));
        return false;
    case PathKind::Folder: ReportProblemAt(path, 0, "It is a folder"); return false;
    case PathKind::OtherFile: ReportProblemAt(path, 0, "Not a regular file"); return false;
    case PathKind::Unknown: break;
    }
    ReportProblemAt(path, 0, info.reason);
    return false;
}

uint64_t InputFileCap(InputKind kind)
{
    switch (kind) {
    case InputKind::Image: return ImageFileCap;
    case InputKind::PatchEnd: return PatchEndFileCap;
    case InputKind::Patch: return PatchFileCap;
    case InputKind::Png: return PngFileCap;
    case InputKind::Translation: return TranslationFileCap;
    case InputKind::Table: return TableFileCap;
    case InputKind::Project: return ProjectFileCap;
    }
    return 0;
}

static const char* InputKindName(InputKind kind)
{
    switch (kind) {
    case InputKind::Image: return "an image";
    case InputKind::PatchEnd: return "a file to patch";
    case InputKind::Patch: return "a patch";
    case InputKind::Png: return "a PNG";
    case InputKind::Translation: return "a translation file";
    case InputKind::Table: return "a table file";
    case InputKind::Project: return "a project file";
    }
    return "";
}

std::string CapText(InputKind kind)
{
    const uint64_t cap = InputFileCap(kind);
    return std::string(InputKindName(kind)) + " may hold (" + std::to_string(cap / MiB) + " MiB, " +
           std::to_string(cap) + " bytes)";
}

bool WithinCap(const std::string& path, InputKind kind, int64_t size)
{
    if (size < 0 || static_cast<uint64_t>(size) <= InputFileCap(kind))
        return true;
    ReportProblemAt(path, 0, std::to_string(size) + " bytes, more than " + CapText(kind) + "; it was not read");
    return false;
}

bool ReadInputBytes(const std::string& path, InputKind kind, std::vector<uint8_t>* bytes)
{
    if (!RegularOrMissing(path, false))
        return false;
    InputFile file(path.c_str());
    if (!file.Opened().ok) {
        ReportProblemAt(path, 0, file.Opened().reason);
        return false;
    }
    if (!WithinCap(path, kind, file.Size()))
        return false;
    // The size only sizes the buffer, a byte more to show a file that grew
    // meanwhile: the file is read to its end, as far as its cap.
    const size_t expected = file.Size() > 0 ? static_cast<size_t>(file.Size()) : 0;
    bytes->clear();
    bytes->reserve(expected + 1);
    AdviseHugePages(*bytes);
    bool beyond = false;
    const FileResult read = file.ReadAll(bytes, static_cast<size_t>(InputFileCap(kind)), &beyond);
    if (beyond)
        ReportProblemAt(path, 0, "it grew while it was read, to more than " + CapText(kind));
    else if (!read.ok)
        ReportProblemAt(path, 0, read.reason);
    return read.ok;
}

bool ReadInputFile(const std::string& path, InputKind kind, std::string* text)
{
    std::vector<uint8_t> bytes;
    if (!ReadInputBytes(path, kind, &bytes))
        return false;
    text->assign(bytes.begin(), bytes.end());
    return true;
}
