#include "cli/input_files.h"

#include "cli/cli_messages.h"

#include <cerrno>
#include <cstring>

// Anything but a regular file, a FIFO or a device such as /dev/null, would
// block a read, or be replaced by the save's move.
bool RegularOrMissing(const std::string& path, const PathInfo& info, bool missingIsFine)
{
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

bool RegularOrMissing(const std::string& path, bool missingIsFine)
{
    return RegularOrMissing(path, LookAtPath(path.c_str()), missingIsFine);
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

// What a file of `kind` may hold, for a message: "a PNG may hold (16 MiB, 16777216 bytes)".
static std::string CapText(InputKind kind)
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

// The whole of `path`, mapped where the system can, or false after a message.
static bool ReadInput(const std::string& path, InputKind kind, FileBytes* read)
{
    const PathInfo info = LookAtPath(path.c_str());
    if (!RegularOrMissing(path, info, false) || !WithinCap(path, kind, info.size))
        return false;
    bool grew = false;
    const FileResult result = ReadWholeFile(path.c_str(), InputFileCap(kind), read, &grew);
    if (!result.ok && result.reason == OverCapText)
        ReportProblemAt(path, 0, "it grew while it was read, to more than " + CapText(kind));
    else if (!result.ok)
        ReportProblemAt(path, 0, result.reason);
    return result.ok;
}

bool ReadInputBytes(const std::string& path, InputKind kind, std::vector<uint8_t>* bytes)
{
    FileBytes read;
    bytes->clear();
    if (!ReadInput(path, kind, &read))
        return false;
    bytes->assign(read.data(), read.data() + read.size());
    return true;
}

bool ReadInputFile(const std::string& path, InputKind kind, std::string* text)
{
    FileBytes read;
    text->clear();
    if (!ReadInput(path, kind, &read))
        return false;
    text->assign(reinterpret_cast<const char*>(read.data()), read.size());
    return true;
}
