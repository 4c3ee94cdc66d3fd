// The project file, kestovar.toml: the settings a team keeps beside its images
// so that no command needs them again (the two images, the working image's
// table, where the script lies). Both programs read it by name through
// LoadProjectFile, under one cap; what a key means to a program (the console's
// options, the window's table) is that program's to say.
#pragma once

#include "script/message_box.h"
#include "script/script_lines.h"
#include "translation/file_problem.h"
#include "translation/translation_entry.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The file every command looks for in the current folder.
constexpr const char ProjectFileName[] = "kestovar.toml";

// The most bytes a project file may hold: a few settings are far less.
constexpr uint64_t MaxProjectFileBytes = uint64_t{1} << 20;

// What a key's value is and how it is written.
enum class ProjectValue {
    Path,   // a string naming a file, relative to the project file's folder
    Text,   // a string taken as it is
    Ranges, // an array of "FROM-TO" offset ranges, TO excluded
    Box,    // a table of two positive integers: { cells = 30, rows = 10 }
};

// The most cells or rows a text box may give: any screen holds far fewer.
constexpr int64_t MostBoxCells = 255;

// One key of the project file. The names are fixed: files written by one
// version keep working with the next.
struct ProjectKey {
    const char* name;   // as the file writes it: "reference"
    ProjectValue value;
    const char* about;  // what it is, for init's comments and the messages
};

// Every key the file may hold, in the order init writes them: the one place a
// new setting is added.
const std::vector<ProjectKey>& ProjectKeys();

// A key of the file with its value (a string value as written; ranges below).
struct ProjectSetting {
    const ProjectKey* key = nullptr;
    std::string value;
    int32_t line = 0;
};

struct ProjectFile {
    std::vector<ProjectSetting> settings;     // in file order, ranges keys included (value empty)
    std::vector<ByteSpan> script;             // the script key's ranges, in file order
    bool hasScript = false;                   // the script key is there (an empty array keeps no line)
    TextBox box;                              // the box key's; not Known() when the file does not give it
    std::vector<FileProblem> problems;        // every fault, by line

    // The setting of `name`, or nullptr when the file does not give it.
    const ProjectSetting* Find(const char* name) const;
};

// Reads a project file in TOML. A syntax error, a key that is not one of
// ProjectKeys, a value of another type than its key's, an empty path, a
// range that is not two even hex offsets, the first below the second, and a
// box without both its cells and rows (1 to MostBoxCells) or with another key are
// problems with their lines; reading goes on after each to list them all
// (a syntax error ends it).
ProjectFile ReadProjectFile(std::string_view text);

// What became of reading a project file by name.
enum class ProjectFileRead {
    Read,       // `file` holds what it says (its problems among it)
    Absent,     // no file of that name
    Folder,     // the name leads to a folder
    NotRegular, // a device, a pipe or the like, which is never read
    TooLarge,   // more than MaxProjectFileBytes; `size` says how much, nothing was read
    Grew,       // it grew past MaxProjectFileBytes while it was read
    Unreadable, // the system could not read it; `reason` says why
};

struct LoadedProjectFile {
    ProjectFileRead outcome = ProjectFileRead::Absent;
    int64_t size = 0;   // TooLarge: its length in bytes
    std::string reason; // Unreadable: the system's words
    ProjectFile file;   // Read: its settings and problems
};

// Reads and parses the project file `path` (ReadProjectFile), never more
// than MaxProjectFileBytes of it.
LoadedProjectFile LoadProjectFile(const char* path);
