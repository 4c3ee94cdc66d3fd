// What every command of the console tool does at its edges: loading the
// images, reading input files, writing results and reporting problems.
#pragma once

#include "cli/command.h"
#include "patch/patch_limits.h"
#include "rom/file_state.h"
#include "rom/rom_image.h"
#include "script/project_file.h"
#include "script/script_lines.h"
#include "translation/file_problem.h"
#include "translation/table_file.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The program's name as messages begin with it.
extern const char ProgramName[];

// "kestovar-cli: message" on stderr.
void ReportProblem(const std::string& message);

// "FILE:LINE: message" on stderr; "FILE: message" for line 0 (the whole file).
void ReportProblemAt(const std::string& path, int32_t line, const std::string& message);

// A problem of the input file `path` the same way, "warning: " before a warning's message.
void ReportProblemAt(const std::string& path, const FileProblem& problem);

// The command's usage and `message` on stderr; returns ExitUsage.
int UsageError(const CommandContext& context, const std::string& message);

// An image of the heap, freed as it was allocated.
struct ImageDeleter {
    void operator()(RomImage* image) const;
};
using ImageHandle = std::unique_ptr<RomImage, ImageDeleter>;

// The image in `path`, or nullptr after a message naming the file and why it
// could not be read. A shorter file leaves zeros after its bytes. With
// `state`, what the file was as read, for a write that must not overwrite
// another program's change (WriteImageFileIfUnchanged).
ImageHandle LoadImage(const std::string& path, FileState* state = nullptr);

// Both images of `context`, reference first; false after the message of the
// first that could not be read. `workingState` and `referenceState` as for
// LoadImage.
bool LoadBothImages(const CommandContext& context, ImageHandle* reference, ImageHandle* working,
                    FileState* workingState = nullptr, FileState* referenceState = nullptr);

// Writes `image` over the working file `path`, as the program saves, unless
// another program changed the file since `read` (what LoadImage saw): then
// nothing is written. False after a message naming the file; `command`
// begins it ("import").
bool SaveWorkingFile(const std::string& command, const std::string& path, const RomImage& image, FileState& read);

// Whether `a` and `b` name one file (two names or links of it).
bool SameFile(const std::string& a, const std::string& b);

// Whether `output` is none of the files the command reads: either image, the
// table file of --table and `inputs` (the command's own). False after
// "OUTPUT: is also an image (NAME); the output needs a file of its own":
// an output's move must never replace an input.
bool OutputIsNoInput(const CommandContext& context, const std::string& output,
                     const std::vector<std::string>& inputs = {});

// What an input file is, for the most it may hold: a file over its cap is
// refused before a byte of it is read, hostile or mistaken.
enum class InputKind {
    Image,       // --reference, --working: the largest cartridge
    PatchEnd,    // a file a patch is made from or applied to (patch/patch_limits.h)
    Patch,       // a BPS or IPS patch: the largest patch end, new, plus its instructions
    Png,         // a font sheet
    Translation, // a PO or CSV file
    Table,       // a table file
    Project,     // the project file, kestovar.toml
};

constexpr uint64_t MiB = uint64_t{1} << 20;
constexpr uint64_t ImageFileCap = 32 * MiB;
constexpr uint64_t PatchEndFileCap = MaxPatchFileSize;
constexpr uint64_t PatchFileCap = MaxPatchFileSize + 16 * MiB;
constexpr uint64_t PngFileCap = 16 * MiB;
constexpr uint64_t TranslationFileCap = 64 * MiB;
constexpr uint64_t TableFileCap = MaxTableFileBytes;
constexpr uint64_t ProjectFileCap = MaxProjectFileBytes;

// The most a file of `kind` may hold.
uint64_t InputFileCap(InputKind kind);

// The whole of `path` in `text`, or false after a message naming the file
// (and, over its kind's cap, the cap and its size).
bool ReadInputFile(const std::string& path, InputKind kind, std::string* text);
// The same as bytes, read straight into place: files of many MiB (the two
// ends of a patch) are not copied on their way in.
bool ReadInputBytes(const std::string& path, InputKind kind, std::vector<uint8_t>* bytes);

// Writes `data` over `path` through a temporary file and a replacing move,
// or returns false after a message naming the file.
bool WriteOutputFile(const std::string& path, const std::string& data);
bool WriteOutputFile(const std::string& path, const void* data, size_t size);

// Writes a command's result to the file of its -o option, or to stdout.
bool EmitResult(const CommandContext& context, const std::string& text);

// The lines to take: the command's --from/--to, else the global ones, else
// the whole image. False with a message in `error` when --from is above --to.
bool ResolveRange(const CommandContext& context, ByteSpan* range, std::string* error);
