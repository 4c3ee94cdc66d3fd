/*
 * Decides at start-up which table the window works through. LoadWindowTable leaves `table` null
 * for the game's own table and sets either a table or a warning, never both. UnusedTableFiles
 * relies on that: it names leftover table files only when the load ended with neither.
 */
#include "editor/window_table.h"

#include "platform/file_access.h"
#include "translation/table_file.h"

#include <algorithm>
#include <cctype>

// "Kestovar_Hack.tbl:3: code 5000 is given twice" and what the window does instead.
static std::string TableWarning(const std::string& path, const std::string& problem)
{
    // `problem` brings its own leading colon, so a line number can follow the path directly, as in
    // "name:3: ...".
    return path + problem + "\nThe game's own table is used.";
}

WindowTable LoadWindowTable(const std::string& path)
{
    WindowTable loaded;
    loaded.path = path;
    const PathInfo info = LookAtPath(loaded.path.c_str());
    if (info.kind == PathKind::Missing)
        return loaded;
    // The size is checked before reading, so an oversized file is never loaded into memory.
    if (info.kind == PathKind::RegularFile && static_cast<uint64_t>(info.size) > MaxTableFileBytes) {
        loaded.warning = TableWarning(loaded.path, ": it holds " + std::to_string(info.size) +
                                                       " bytes, more than a table file may (" +
                                                       std::to_string(MaxTableFileBytes) + ")");
        return loaded;
    }
    std::string text;
    bool missing = false;
    const FileResult read = ReadWholeFile(loaded.path.c_str(), &text, &missing);
    if (!read.ok) {
        // The file can vanish between the look above and this read; that counts as no file,
        // without a warning.
        if (!missing)
            loaded.warning = TableWarning(loaded.path, ": " + read.reason);
        return loaded;
    }
    TableFile file = ReadTableFile(text);
    for (const FileProblem& problem : file.problems) {
        // The first real error discards the whole table, while mere warnings are passed over.
        if (!problem.warning) {
            loaded.warning = TableWarning(loaded.path, ":" + std::to_string(problem.line) + ": " + problem.message);
            return loaded;
        }
    }
    // The table and its end units are set only here, after every check, so a failed load leaves
    // both empty.
    loaded.table = std::make_shared<const TextTable>(std::move(file.table));
    loaded.endUnits = std::move(file.endUnits);
    return loaded;
}

// Whether `a` and `b` are one name to Windows, ASCII letter case aside.
static bool SameName(const std::string& a, const std::string& b)
{
    // Sizes are compared first because std::equal reads as many characters of `b` as `a` has. The
    // casts matter too: std::tolower is undefined for negative char values, which bytes above 0x7F
    // can be.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

static bool IsTableFileName(const std::string& name)
{
    const std::string extension = ".tbl";
    // The strict comparison leaves out a file named just ".tbl", and keeps the substr position
    // from going below zero.
    return name.size() > extension.size() && SameName(name.substr(name.size() - extension.size()), extension);
}

std::vector<std::string> UnusedTableFiles(const std::vector<std::string>& folderFiles, bool projectFileThere,
                                          const WindowTable& loaded)
{
    std::vector<std::string> unused;
    if (loaded.table || !loaded.warning.empty() || projectFileThere)
        return unused;
    for (const std::string& name : folderFiles)
        if (IsTableFileName(name) && !SameName(name, GameTableFileName) && !SameName(name, loaded.path))
            unused.push_back(name);
    // Sorting makes the result independent of the order in which the folder was listed.
    std::sort(unused.begin(), unused.end());
    return unused;
}
