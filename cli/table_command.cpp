// table: the character table as a .tbl file for hex editors and script tools.
#include "cli/cli_io.h"
#include "translation/table_file.h"

// The && fixes the order: when OutputIsNoInput refuses the path, the table is neither built nor
// written. A failed check and a failed write both end in ExitFailure.
static int RunTable(const CommandContext& context)
{
    // Read without a size check, so one positional must be present before this runs.
    const std::string& path = context.options.positionals[0];
    return OutputIsNoInput(context, path) && WriteOutputFile(path, WriteTableFile()) ? ExitSuccess : ExitFailure;
}

const Command TableCommand = {
    "table",
    "the character table as a .tbl file for hex editors and script tools",
    "FILE.tbl",
    "Writes the character table as a table file: one XX00=c line per ROM code (the\n"
    "unit's two bytes in file order, 16-bit little-endian), c in UTF-8. FILE is\n"
    "replaced whole. No image is read. Edited (codes redrawn as other letters or as\n"
    "groups of letters), it is the working image's table for --table FILE.tbl.\n",
    {},
    1,
    1,
    RunTable,
};
