#include "editor/window_table.h"

#include "rom/file_access.h"
#include "rom/image_file.h"
#include "translation/table_file.h"

#include <algorithm>
#include <cctype>

// "Kestovar_Hack.tbl:3: code 5000 is given twice" and what the window does instead.
static std::string TableWarning(const std::string& path, const std::string& problem)
{
    return path + problem + "\nThe game's own table is used.";
}

WindowTable LoadWindowTable(const std::string& path)
{
    WindowTable loaded;
    loaded.path = path;
    const PathInfo info = LookAtPath(loaded.path.c_str());
    if (info.kind == PathKind::Missing)
        return loaded;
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
        if (!missing)
            loaded.warning = TableWarning(loaded.path, ": " + read.reason);
        return loaded;
    }
    TableFile file = ReadTableFile(text);
    for (const FileProblem& problem : file.problems) {
        if (!problem.warning) {
            loaded.warning = TableWarning(loaded.path, ":" + std::to_string(problem.line) + ": " + problem.message);
            return loaded;
        }
    }
    loaded.table = std::make_shared<const TextTable>(std::move(file.table));
    return loaded;
}

// Whether `a` and `b` are one name to Windows, ASCII letter case aside.
static bool SameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

static bool IsTableFileName(const std::string& name)
{
    const std::string extension = ".tbl";
    return name.size() > extension.size() && SameName(name.substr(name.size() - extension.size()), extension);
}

std::string UnusedTablesWarning(const std::vector<std::string>& folderFiles, bool projectFileThere,
                                const WindowTable& loaded)
{
    if (loaded.table || !loaded.warning.empty() || projectFileThere)
        return std::string();
    std::vector<std::string> unused;
    for (const std::string& name : folderFiles)
        if (IsTableFileName(name) && !SameName(name, GameTableFileName) && !SameName(name, loaded.path))
            unused.push_back(name);
    if (unused.empty())
        return std::string();
    std::sort(unused.begin(), unused.end());
    std::string names;
    for (size_t i = 0; i < unused.size(); ++i)
        names += (i == 0 ? "" : i + 1 == unused.size() ? " and " : ", ") + ("\"" + unused[i] + "\"");
    const bool one = unused.size() == 1;
    return "The window reads and writes the working image through the game's own table, so it refuses every "
           "letter the game lacks. This folder holds the table file" + std::string(one ? " " : "s ") + names +
           ", which the window does not use. To use " + (one ? "it" : "one") + ", run in this folder" +
           (one ? "" : " (with its name)") + ":\n\nkestovar-cli --table \"" + unused.front() +
           "\" init\n\nand start the window again.";
}
