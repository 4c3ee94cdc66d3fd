// Which script lines the working image has changed: a line is changed where
// any of its units differs from the reference image's.
#pragma once

#include "rom/rom_image.h"
#include "view/script_lines.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Whether the working image holds other units than the reference over `line`.
bool LineChanged(const RomImage& reference, const RomImage& working, const ScriptLine& line);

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
// nothing to change), grouped by the page where each first appears.
ChangeSummary SummarizeChanges(const RomImage& reference, const RomImage& working,
                               const std::vector<ScriptLine>& lines, int32_t pagesPerGroup);

// The same with `changed` judging each line, for a working image read
// through another table than the reference.
ChangeSummary SummarizeChanges(const std::vector<ScriptLine>& lines, int32_t pagesPerGroup,
                               const std::function<bool(const ScriptLine&)>& changed);

// The percentage of `part` in `whole`, one decimal ("12.5%"); 0.0% of nothing.
std::string PercentText(int32_t part, int32_t whole);

// The share of `count`'s lines that changed, in units of which `full` is
// every line, rounded; at least one unit when any line changed, so that a
// change always shows.
int32_t ChangedShare(const ChangeCount& count, int32_t full);

// The totals as one sentence: "N lines to translate, C changed, U unchanged,
// P% changed".
std::string TotalsText(const ChangeCount& total);
