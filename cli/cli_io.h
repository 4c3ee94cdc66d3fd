// What every command of the console tool does at its edges, one file a job:
// reporting problems, reading input files, the images, writing outputs and
// the range of lines.
#pragma once

#include "cli/cli_messages.h"
#include "cli/images.h"
#include "cli/input_files.h"
#include "cli/line_range.h"
#include "cli/output_files.h"
