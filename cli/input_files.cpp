/*
 * Reads input files whole and words each failure for the console. The vector and string readers
 * both go through the FileBytes one, which hands the cap of the file's kind to the file layer and
 * reports what went wrong. A caller that gets false therefore need not print a message of its own.
 */
#include "cli/input_files.h"

#include "cli/cli_messages.h"
#include "cli/image_memory.h"

#include <cerrno>
#include <cstring>

// Anything but a regular file, a FIFO or a device such as /dev/null, would
// block a read, or be replaced by the save's move: the file layer refuses
// them; here they are worded.
void ReportFileProblem(const std::string& path, const FileResult& result)
{
    switch (result.kind) {
    case FileErrorKind::Missing: ReportProblemAt(path, 0, std::strerror(ENOENT)); return;
    case FileErrorKind::NotRegular: ReportProblemAt(path, 0, "Not a regular file"); return;
    case FileErrorKind::Denied:
        // The system's word for a folder opened as a file.
        if (LookAtPath(path.c_str()).kind == PathKind::Folder) {
            ReportProblemAt(path, 0, "It is a folder");
            return;
        }
        // Denied for something other than a folder: the file layer's own reason is printed below.
        break;
    default: break;
    }
    ReportProblemAt(path, 0, result.reason);
}

// Has no default case, so a compiler can warn when a new kind is added without its cap.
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
    // The division rounds down, so the exact byte count follows it.
    return std::string(InputKindName(kind)) + " may hold (" + std::to_string(cap / MiB) + " MiB, " +
           std::to_string(cap) + " bytes)";
}

void ReportOverCap(const std::string& path, InputKind kind, int64_t size)
{
    ReportProblemAt(path, 0, std::to_string(size) + " bytes, more than " + CapText(kind) + "; it was not read");
}

bool ReadInputBytes(const std::string& path, InputKind kind, FileBytes* read)
{
    bool grew = false;
    const FileResult result = ReadWholeFile(path.c_str(), InputFileCap(kind), read, &grew);
    if (result.ok)
        return true;
    // Asked before the error's kind, because the message for a file over its cap says it was not
    // read, which is untrue of one that grew during the read.
    if (grew)
        ReportProblemAt(path, 0, "it grew while it was read, to more than " + CapText(kind));
    else if (result.kind == FileErrorKind::TooLarge)
        ReportOverCap(path, kind, read->Facts().size);
    else
        ReportFileProblem(path, result);
    return false;
}

bool ReadInputBytes(const std::string& path, InputKind kind, std::vector<uint8_t>* bytes)
{
    FileBytes read;
    // Cleared first, so a failed read leaves no earlier contents behind.
    bytes->clear();
    if (!ReadInputBytes(path, kind, &read))
        return false;
    // The patch code takes its files as vectors: one copy, onto huge pages.
    bytes->reserve(read.size());
    // Has to come between reserve and assign: the memory must exist, but its pages should not have
    // been touched yet. The assign fits the reserved room and so does not move it.
    AdviseHugePages(*bytes);
    bytes->assign(read.data(), read.data() + read.size());
    return true;
}

bool ReadInputFile(const std::string& path, InputKind kind, std::string* text)
{
    FileBytes read;
    text->clear();
    if (!ReadInputBytes(path, kind, &read))
        return false;
    // The explicit length keeps zero bytes in the text.
    text->assign(reinterpret_cast<const char*>(read.data()), read.size());
    return true;
}
