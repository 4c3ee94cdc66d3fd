/*
 * Words what the game's box finds wrong with a message, too many rows or a row ending inside a
 * word, as texts that begin with the offset to look at.
 */
#include "cli/box_text.h"

#include "translation/hex_text.h"

static std::string Counted(int32_t count, const char* unit)
{
    return std::to_string(count) + " " + unit + (count == 1 ? "" : "s");
}

std::string OverflowText(int32_t at, const MessageFit& fit, const TextBox& box)
{
    return FormatOffset(at) + ": message " + FormatOffset(fit.start) + " takes " + Counted(fit.rows, "row") +
           "; the box shows " + std::to_string(box.rows) + " (" + Counted(box.cells, "cell") + " a row)";
}

std::string WrapText(int32_t at, const MessageFit& fit, const WordWrap& wrap)
{
    // Rows count from zero in wrap and from one in the text: wrap.row 0 prints as "row 1".
    return FormatOffset(at) + ": message " + FormatOffset(fit.start) + " wraps inside \"" + wrap.word + "\" (row " +
           std::to_string(wrap.row + 1) + ")";
}
