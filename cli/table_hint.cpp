/*
 * Finds the glyphs that differ between the two images' sheets and, when no table is given, tells
 * the user which codes they belong to. HintMissingTable joins the steps: RedrawnCodes collects the
 * codes in increasing order, which CodeRangesText relies on to fold neighbours into ranges.
 */
#include "cli/table_hint.h"

#include "cli/cli_io.h"
#include "report/line_pictures.h"
#include "script/project_file.h"
#include "rom/rom_layout.h"

#include <cstdio>

std::vector<int32_t> RedrawnCodes(const RomImage& reference, const RomImage& working)
{
    std::vector<int32_t> codes;
    for (int32_t code = 0; code < SheetGlyphCount; ++code)
        if (GlyphDiffers(reference, working, code))
            codes.push_back(code);
    return codes;
}

static std::string Hex(int32_t code)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(code));
    return text;
}

std::string CodeRangesText(const std::vector<int32_t>& codes)
{
    std::string out;
    for (size_t i = 0; i < codes.size();) {
        // Stretches `last` over codes that rise by exactly 1, then goes on after it: 50, 51, 52,
        // 5E (hex) becomes "50-52, 5E". A repeated or unsorted code would break the run.
        size_t last = i;
        while (last + 1 < codes.size() && codes[last + 1] == codes[last] + 1)
            ++last;
        out += (out.empty() ? "" : ", ") + Hex(codes[i]);
        if (last > i)
            out += "-" + Hex(codes[last]);
        i = last + 1;
    }
    return out;
}

void HintMissingTable(const CommandContext& context, const RomImage& reference, const RomImage& working)
{
    if (context.table)
        return;
    const std::vector<int32_t> codes = RedrawnCodes(reference, working);
    // Equal sheets give no cause for a note, so the command stays silent.
    if (codes.empty())
        return;
    ReportProblem("note: " + context.workingPath + " redraws the glyph" + (codes.size() == 1 ? " of code " : "s of codes ") +
                  CodeRangesText(codes) + ", but no table is given: its text reads through the game's table" +
                  " (give --table FILE.tbl, or table = \"FILE.tbl\" in " + ProjectFileName + ")");
}
