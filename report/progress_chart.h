// The translation's progress at a glance, as an inline SVG chart: one bar per
// group of ten pages, its height the share of the group's lines that changed,
// its page range as its label and its figures as its title.
#pragma once

#include "script/line_changes.h"

#include <string>

// Appends the <svg> element of the chart of `summary`'s groups to `out`.
void AppendProgressChart(const ChangeSummary& summary, std::string& out);
