// The table the window reads and writes the working image through: a table
// file given for the working image, or the game's own table.
#pragma once

#include "translation/text_table.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// What start-up found: the table, or null for the game's; a table file that
// is there but fails to read leaves the game's table and a warning.
struct WindowTable {
    std::shared_ptr<const TextTable> table;
    std::string path;    // the file it was read from, or would have been
    std::string warning; // empty, or the one warning to show, naming the file and its first problem
    // The file's /HEX lines: the units that end a message.
    std::vector<uint16_t> endUnits = {};
};

// Reads the table file `path` (script/working_table chooses it). No file is
// no table and no warning; a file that cannot be read or holds an error (as kestovar-cli
// --table refuses it) is warned about; a file with only warnings is used.
WindowTable LoadWindowTable(const std::string& path);

// The game's own table as a file, which the demo writes and `kestovar-cli
// table` can: the window's table already, so never a translator's.
constexpr char GameTableFileName[] = "Kestovar.tbl";

// The table files of the folder that the window does not use although it
// reads the working image through the game's table, so that start-up can
// warn before a translator's letters are refused: `folderFiles` are the names
// of the folder's files. None unless `loaded` came to no table and no
// warning and `projectFileThere` is false (a project file is the
// translator's choice); else every .tbl file other than GameTableFileName
// (letter case aside, as Windows compares names), in byte order.
std::vector<std::string> UnusedTableFiles(const std::vector<std::string>& folderFiles, bool projectFileThere,
                                          const WindowTable& loaded);
