/*
 * Stands between the commands and stderr, stdout and the file system. A read first looks at what
 * the path is, then holds it to a size cap for its kind, then takes the bytes; a failure prints
 * its message where it is found and comes back as false or nullptr, so callers just pass on an
 * exit status. Images live in handles whose allocation and release are paired per platform. The
 * FileState filled at loading must reach SaveWorkingFile, which uses it to notice a file changed
 * in between.
 */
#include "cli/cli_io.h"

#include "cli/console_text.h"
#include "rom/file_access.h"
#include "rom/image_file.h"
#include "translation/translation_entry.h"

#ifdef __linux__
#include <sys/mman.h>
#endif

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

const char ProgramName[] = "kestovar-cli";

// Messages quote file names and file contents: each is made inert, one
// line of stderr whatever they hold.
void ReportProblem(const std::string& message)
{
    WriteText(stderr, std::string(ProgramName) + ": " + InertText(message) + "\n");
}

void ReportProblemAt(const std::string& path, int32_t line, const std::string& message)
{
    WriteText(stderr, InertText(path) + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " +
                          InertText(message) + "\n");
}

void ReportProblemAt(const std::string& path, const FileProblem& problem)
{
    ReportProblemAt(path, problem.line, (problem.warning ? "warning: " : "") + problem.message);
}

// Needs context.command set, as its name and usage go into the text; before a command is known,
// main reports through GlobalUsageError.
int UsageError(const CommandContext& context, const std::string& message)
{
    const std::string program = ProgramName;
    const std::string command = context.command->name;
    WriteText(stderr, program + " " + command + ": " + InertText(message) + "\nusage: " + program + " " +
                          context.command->usage + "\nTry '" + program + " " + command + " --help' for more.\n");
    return ExitUsage;
}

// Whether `path` names a regular file, or (with `missingIsFine`) nothing;
// false after a message. Anything else, a FIFO or a device such as
// /dev/null, would block a read, or be replaced by the save's move.
static bool RegularOrMissing(const std::string& path, bool missingIsFine)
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

#ifdef __linux__
// Image memory in huge pages where the system gives them: loading an image
// then takes four page faults instead of 2048, a good part of a command's time.
constexpr size_t HugePageBytes = 2 << 20;

static RomImage* NewImage()
{
    void* memory = nullptr;
    if (posix_memalign(&memory, HugePageBytes, sizeof(RomImage)) != 0)
        return nullptr;
    // Advised before the constructor or the read touches the memory, since a page gets its size
    // when first touched. The result is ignored: without huge pages the image works just the same.
    madvise(memory, sizeof(RomImage), MADV_HUGEPAGE);
    return new (memory) RomImage;
}

// free pairs with posix_memalign, and no destructor runs, so RomImage must not come to own
// anything that needs one.
void ImageDeleter::operator()(RomImage* image) const
{
    std::free(image);
}

// The same for a buffer of file bytes, on the whole huge pages it spans.
static void AdviseHugePages(std::vector<uint8_t>& bytes)
{
    const uintptr_t start = reinterpret_cast<uintptr_t>(bytes.data());
    // The start is rounded up and the end down to 2 MiB, so memory outside the buffer is left
    // alone. A buffer of 0x500000 bytes at 0x300000 gives 0x400000 to 0x800000, two huge pages;
    // one of 0x1000 bytes there gives 0x400000 and 0x200000, which the test below skips before the
    // unsigned difference can wrap.
    const uintptr_t first = (start + HugePageBytes - 1) & ~uintptr_t{HugePageBytes - 1};
    const uintptr_t end = (start + bytes.capacity()) & ~uintptr_t{HugePageBytes - 1};
    if (first < end)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}
#else
static void AdviseHugePages(std::vector<uint8_t>&)
{
}

// nothrow turns a failed allocation into nullptr, as the Linux version does, and LoadImage tests
// for that.
static RomImage* NewImage()
{
    return new (std::nothrow) RomImage;
}

void ImageDeleter::operator()(RomImage* image) const
{
    delete image;
}
#endif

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

// Whether a file of `size` bytes is within its kind's cap; false after the message.
static bool WithinCap(const std::string& path, InputKind kind, int64_t size)
{
    // A size below zero passes, as there is nothing to compare; ReadInputBytes still gives its
    // read the cap as a limit. A file of exactly the cap is allowed.
    if (size < 0 || static_cast<uint64_t>(size) <= InputFileCap(kind))
        return true;
    ReportProblemAt(path, 0, std::to_string(size) + " bytes, more than " + CapText(kind) + "; it was not read");
    return false;
}

// The folder holding `path`, by its full path, as a user would look for it.
static std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    // "roms/a.bin" gives "roms", a bare name gives the current folder, and "/a.bin" keeps its one
    // slash, as an empty name would not mean the root.
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    return FullPathName(folder.c_str());
}

ImageHandle LoadImage(const std::string& path, FileState* state)
{
    // A missing image is met first, for a message that names the folder and the options that
    // choose another file. RegularOrMissing below is therefore told that missing is fine: should
    // the file vanish in between, the read reports it.
    if (LookAtPath(path.c_str()).kind == PathKind::Missing) {
        ReportProblemAt(path, 0, std::string(std::strerror(ENOENT)) + " in " + FolderOf(path) +
                                     " (--reference FILE and --working FILE name other images)");
        return nullptr;
    }
    if (!RegularOrMissing(path, true) || !WithinCap(path, InputKind::Image, LookAtPath(path.c_str()).size))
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
    // Tested before saved.ok, so that a conflict is explained as such and not as an ordinary write
    // error.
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
    // c_str picks the overload for C strings; passing the strings themselves would call this
    // function again without end.
    return SameFile(a.c_str(), b.c_str());
}

bool OutputIsNoInput(const CommandContext& context, const std::string& output, const std::vector<std::string>& inputs)
{
    std::vector<std::pair<const char*, std::string>> read;
    // The command's own inputs go first, so a file that is both one of them and an image is
    // reported as "an input".
    for (const std::string& input : inputs)
        read.push_back({"an input", input});
    read.push_back({"an image", context.referencePath});
    read.push_back({"an image", context.workingPath});
    if (context.global.Has("--table"))
        read.push_back({"the table file", context.global.Get("--table")});
    for (const auto& input : read) {
        if (SameFile(output, input.second)) {
            ReportProblemAt(output, 0, std::string("is also ") + input.first + " (" + input.second +
                                           "); the output needs a file of its own");
            return false;
        }
    }
    return true;
}

bool ReadInputBytes(const std::string& path, InputKind kind, std::vector<uint8_t>* bytes)
{
    // Looked at before the open, because opening a FIFO for reading can wait for a writer.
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
    // Reserved before the advice, because AdviseHugePages works on the capacity; growth past it
    // would move the bytes to memory that was not advised.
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
    // No inputs are passed, so just the two images and the --table file are guarded here; a
    // command that reads other files must check its output against them itself.
    if (context.options.Has("-o"))
        return OutputIsNoInput(context, context.options.Get("-o")) && WriteOutputFile(context.options.Get("-o"), text);
    // fwrite may only fill the buffer; the flush brings out an error such as a full disk while it
    // can still be reported.
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
        ReportProblem("cannot write the result: " + std::string(std::strerror(errno)));
        return false;
    }
    return true;
}

// An option that is not given leaves offset as it was, which lets ResolveRange lay one source over
// another.
static void TakeOffset(const ParsedOptions& options, const char* name, int32_t* offset)
{
    if (options.Has(name))
        ParseOffset(options.Get(name), offset);
}

bool ResolveRange(const CommandContext& context, ByteSpan* range, std::string* error)
{
    *range = WholeImage;
    // Later calls win, each end by itself: global --from 1000 and --to 3000 with the command's
    // --to 2000 give 1000 to 2000.
    TakeOffset(context.global, "--from", &range->start);
    TakeOffset(context.global, "--to", &range->end);
    TakeOffset(context.options, "--from", &range->start);
    TakeOffset(context.options, "--to", &range->end);
    // Equal ends pass and make an empty range, as a line starting at --to is already outside.
    if (range->start > range->end) {
        *error = "--from " + FormatOffset(range->start) + " lies after --to " + FormatOffset(range->end);
        return false;
    }
    return true;
}
