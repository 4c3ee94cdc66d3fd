// How progress is told in words and bars, alike in diff --stat and in the
// proof sheet.
#pragma once

#include "script/line_changes.h"

#include <cstdint>
#include <string>

// The percentage of `part` in `whole`, one decimal ("12.5%"); 0.0% of nothing.
std::string PercentText(int32_t part, int32_t whole);

// The share of `count`'s lines that changed, in units of which `full` is
// every line, rounded; at least one unit when any line changed, so that a
// change always shows.
int32_t ChangedShare(const ChangeCount& count, int32_t full);

// The totals as one sentence: "N lines to translate, C changed, U unchanged,
// P% changed".
std::string TotalsText(const ChangeCount& total);
