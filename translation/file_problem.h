// What the readers of input files (PO, CSV, table files), and the plans made
// from what they read, say about a line of the file: the console prints each
// as FILE:LINE: message, so one list can gather them all in line order.
#pragma once

#include <cstdint>
#include <string>

// A line of an input file that is at fault (from 1; 0 for the file as a
// whole), or, as a warning, one that is read otherwise than it says (left
// out, or given way to an earlier line), which stops nothing.
struct FileProblem {
    int32_t line = 0;
    std::string message;
    bool warning = false;
};
