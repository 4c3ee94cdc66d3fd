// The input files a command reads: each looked at before it is read, and
// refused unread when it is no regular file or over its kind's cap.
#pragma once

#include "patch/patch_limits.h"
#include "platform/file_access.h"
#include "script/project_file.h"
#include "translation/table_file.h"

#include <cstdint>
#include <string>
#include <vector>

// Reports why a file operation on `path` failed, as the console words it.
void ReportFileProblem(const std::string& path, const FileResult& result);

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
// What a file of `kind` may hold, for a message: "a PNG may hold (16 MiB, 16777216 bytes)".
std::string CapText(InputKind kind);

// The whole of `path` in `text`, or false after a message naming the file
// (and, over its kind's cap, the cap and its size).
bool ReadInputFile(const std::string& path, InputKind kind, std::string* text);
// The same as bytes, read straight into place: files of many MiB (the two
// ends of a patch) are not copied on their way in.
bool ReadInputBytes(const std::string& path, InputKind kind, std::vector<uint8_t>* bytes);
// The same in place, mapped where the system can: no copy at all.
bool ReadInputBytes(const std::string& path, InputKind kind, FileBytes* bytes);

// Reports a file of `size` bytes over its kind's cap: the file, its size and the cap.
void ReportOverCap(const std::string& path, InputKind kind, int64_t size);
