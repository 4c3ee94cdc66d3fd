// Which script lines the working image has changed, and how many over a span
// of pages: what diff, diff --stat, export and the proof sheet all count.
#pragma once

#include "rom/rom_image.h"
#include "script/script_lines.h"
#include "translation/text_table.h"

#include <cstdint>
#include <vector>

// Progress is told ten pages at a time: a row of diff --stat, a bar of the
// proof sheet's chart.
constexpr int32_t PagesPerProgressGroup = 10;

// Whether `line` reads otherwise in the working image (through
// `workingTable`) than in the reference image (through the game's table):
// what the game shows there changed, even where the bytes did not. Through
// the game's table on both sides, that is any unit of the line differing.
// A line whose message moved is read where the working image now holds it.
bool LineChanged(const RomImage& reference, const RomImage& working, const ScriptLine& line,
                 const TextTable& workingTable = TextTable::Game());

// Lines with characters and how many of them are changed, over a span of pages.
struct ChangeCount {
    int32_t firstPage;
    int32_t lastPage;
    int32_t lines;
    int32_t changed;
};

struct ChangeSummary {
    ChangeCount total;                // over every page of `lines`
    std::vector<ChangeCount> groups;  // one per `pagesPerGroup` pages holding lines with characters
};

// Counts the lines with characters among `lines` (those of length 0 have
// nothing to change) and those LineChanged finds changed, grouped by the page
// where each first appears.
ChangeSummary SummarizeChanges(const RomImage& reference, const RomImage& working,
                               const std::vector<ScriptLine>& lines, const TextTable& workingTable,
                               int32_t pagesPerGroup = PagesPerProgressGroup);
