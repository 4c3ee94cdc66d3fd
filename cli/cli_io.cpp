#include "cli/cli_io.h"

#include "cli/console_text.h"
#include "platform/file_names.h"
#include "rom/image_file.h"
#include "translation/translation_entry.h"

#ifdef __linux__
#include <sys/mman.h>
#endif
#ifdef _WIN32
#include <direct.h>
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

// MSVC's <sys/stat.h> has the mode bits but not the POSIX tests.
#ifndef S_ISREG
#define S_ISREG(mode) (((mode) & S_IFMT) == S_IFREG)
#endif
#ifndef S_ISDIR
#define S_ISDIR(mode) (((mode) & S_IFMT) == S_IFDIR)
#endif

const char ProgramName[] = "kestovar-cli";

void ReportProblem(const std::string& message)
{
    WriteText(stderr, std::string(ProgramName) + ": " + message + "\n");
}

void ReportProblemAt(const std::string& path, int32_t line, const std::string& message)
{
    WriteText(stderr, path + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + message + "\n");
}

int UsageError(const CommandContext& context, const std::string& message)
{
    const std::string program = ProgramName;
    const std::string command = context.command->name;
    WriteText(stderr, program + " " + command + ": " + message + "\nusage: " + program + " " +
                          context.command->usage + "\nTry '" + program + " " + command + " --help' for more.\n");
    return ExitUsage;
}

// Whether `path` names a regular file, or (with `missingIsFine`) nothing;
// false after a message. Anything else, a FIFO or a device such as
// /dev/null, would block a read, or be replaced by the save's move.
static bool RegularOrMissing(const std::string& path, bool missingIsFine)
{
    FileStatus status;
    if (StatUtf8(path.c_str(), &status) != 0) {
        if (missingIsFine && errno == ENOENT)
            return true;
        ReportProblemAt(path, 0, std::strerror(errno));
        return false;
    }
    if (S_ISREG(status.st_mode))
        return true;
    ReportProblemAt(path, 0, S_ISDIR(status.st_mode) ? "It is a folder" : "Not a regular file");
    return false;
}

#ifdef __linux__
// Image memory in huge pages where the system gives them: loading an image
// then takes four page faults instead of 2048, a good part of a command's time.
constexpr size_t HugePageBytes = 2 << 20;

static RomImage* NewImage()
{
    void* memory = nullptr;
    if (posix_memalign(&memory, HugePageBytes, sizeof(RomImage)) != 0)
        return nullptr;
    madvise(memory, sizeof(RomImage), MADV_HUGEPAGE);
    return new (memory) RomImage;
}

void ImageDeleter::operator()(RomImage* image) const
{
    std::free(image);
}

// The same for a buffer of file bytes, on the whole huge pages it spans.
static void AdviseHugePages(std::vector<uint8_t>& bytes)
{
    const uintptr_t start = reinterpret_cast<uintptr_t>(bytes.data());
    const uintptr_t first = (start + HugePageBytes - 1) & ~uintptr_t{HugePageBytes - 1};
    const uintptr_t end = (start + bytes.capacity()) & ~uintptr_t{HugePageBytes - 1};
    if (first < end)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}
#else
static void AdviseHugePages(std::vector<uint8_t>&)
{
}

static RomImage* NewImage()
{
    return new (std::nothrow) RomImage;
}

void ImageDeleter::operator()(RomImage* image) const
{
    delete image;
}
#endif

// The folder holding `path`, by its full path, as a user would look for it.
static std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    std::string resolved;
    if (FullPathUtf8(folder.c_str(), &resolved))
        return resolved;
#ifndef _WIN32
    char full[4096];
    if (folder[0] != '/' && getcwd(full, sizeof full) != nullptr)
        return std::string(full) + "/" + folder;
#endif
    return folder;
}

ImageHandle LoadImage(const std::string& path, FileState* state)
{
    FileStatus status;
    if (StatUtf8(path.c_str(), &status) != 0 && errno == ENOENT) {
        ReportProblemAt(path, 0, std::string(std::strerror(ENOENT)) + " in " + FolderOf(path) +
                                     " (--reference FILE and --working FILE name other images)");
        return nullptr;
    }
    if (!RegularOrMissing(path, true))
        return nullptr;
    ImageHandle image(NewImage());
    if (!image) {
        ReportProblemAt(path, 0, "Not enough memory for the image");
        return nullptr;
    }
    FileResult result = ReadImageFile(path.c_str(), *image, state);
    if (!result.ok) {
        ReportProblemAt(path, 0, result.reason);
        return nullptr;
    }
    return image;
}

bool LoadBothImages(const CommandContext& context, ImageHandle* reference, ImageHandle* working,
                    FileState* workingState, FileState* referenceState)
{
    *reference = LoadImage(context.referencePath, referenceState);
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
    if (change != FileChange::None) {
        ReportProblem(command + ": " + path + " " + FileChangeText(change) + "; nothing was written (run " + command +
                      " again on the file as it is now)");
        return false;
    }
    if (!saved.ok)
        ReportProblemAt(path, 0, saved.reason + "; the file was not changed");
    return saved.ok;
}

bool SameFile(const std::string& a, const std::string& b)
{
    if (a == b)
        return true;
    FileStatus first, second;
    if (StatUtf8(a.c_str(), &first) != 0 || StatUtf8(b.c_str(), &second) != 0)
        return false;
    // Windows gives no file numbers to stat; there only equal names count.
    return first.st_ino != 0 && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// The input file opened for reading, or null after its problem was reported.
static std::FILE* OpenInput(const std::string& path)
{
    if (!RegularOrMissing(path, false))
        return nullptr;
    std::FILE* file = OpenUtf8(path.c_str(), "rb");
    if (file == nullptr)
        ReportProblemAt(path, 0, std::strerror(errno));
    return file;
}

// Closes an input file read to its end: false, reported, when a read failed.
static bool CloseInput(std::FILE* file, const std::string& path)
{
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        ReportProblemAt(path, 0, "Read error");
    return !failed;
}

bool ReadInputFile(const std::string& path, std::string* text)
{
    std::FILE* file = OpenInput(path);
    if (file == nullptr)
        return false;
    text->clear();
    char buffer[64 * 1024];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text->append(buffer, got);
    return CloseInput(file, path);
}

bool ReadInputBytes(const std::string& path, std::vector<uint8_t>* bytes)
{
    std::FILE* file = OpenInput(path);
    if (file == nullptr)
        return false;
    // The size only sizes the buffer, a byte more to show a file that grew
    // meanwhile: the file is read to its end whatever its size.
    size_t expected = 0;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        const long size = std::ftell(file);
        expected = size > 0 ? static_cast<size_t>(size) : 0;
    }
    std::rewind(file);
    bytes->clear();
    bytes->reserve(expected + 1);
    AdviseHugePages(*bytes);
    bytes->resize(expected + 1);
    size_t filled = 0;
    for (;;) {
        filled += std::fread(bytes->data() + filled, 1, bytes->size() - filled, file);
        if (filled < bytes->size())
            break;
        bytes->resize(bytes->size() * 2);
    }
    bytes->resize(filled);
    return CloseInput(file, path);
}

bool WriteOutputFile(const std::string& path, const std::string& data)
{
    return WriteOutputFile(path, data.data(), data.size());
}

bool WriteOutputFile(const std::string& path, const void* data, size_t size)
{
    if (!RegularOrMissing(path, true))
        return false;
    FileResult result = ReplaceFileContents(path.c_str(), data, size);
    if (!result.ok)
        ReportProblemAt(path, 0, result.reason);
    return result.ok;
}

bool EmitResult(const CommandContext& context, const std::string& text)
{
    if (context.options.Has("-o"))
        return WriteOutputFile(context.options.Get("-o"), text);
    if (!WriteText(stdout, text)) {
        ReportProblem("cannot write the result: " + std::string(std::strerror(errno)));
        return false;
    }
    return true;
}

static void TakeOffset(const ParsedOptions& options, const char* name, int32_t* offset)
{
    if (options.Has(name))
        ParseOffset(options.Get(name), offset);
}

bool ResolveRange(const CommandContext& context, ScriptRange* range, std::string* error)
{
    *range = WholeImage;
    TakeOffset(context.global, "--from", &range->from);
    TakeOffset(context.global, "--to", &range->to);
    TakeOffset(context.options, "--from", &range->from);
    TakeOffset(context.options, "--to", &range->to);
    if (range->from > range->to) {
        *error = "--from " + FormatOffset(range->from) + " lies after --to " + FormatOffset(range->to);
        return false;
    }
    return true;
}
