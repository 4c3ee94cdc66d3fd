// The char table as a table file (.tbl) for the hex editors and script tools
// of the field: one "XXXX=c" line per ROM code, XXXX the unit's two bytes in
// file order (code, then 00), c the character in UTF-8, LF line ends.
#pragma once

#include <string>

// The table file of CharTable, in code order. The space is code 0, so its
// line is "0000= ".
std::string WriteTableFile();
