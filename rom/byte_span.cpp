/*
 * Merges spans by sorting them on their start and growing the last one kept.
 */
#include "rom/byte_span.h"

#include <algorithm>

std::vector<ByteSpan> MergeSpans(std::vector<ByteSpan> spans)
{
    std::sort(spans.begin(), spans.end(), [](const ByteSpan& a, const ByteSpan& b) { return a.start < b.start; });
    std::vector<ByteSpan> merged;
    for (const ByteSpan& span : spans) {
        if (span.end <= span.start)
            continue;
        // Touching is enough: {0, 4} and {4, 8} become {0, 8}.
        if (!merged.empty() && span.start <= merged.back().end)
            merged.back().end = std::max(merged.back().end, span.end);
        else
            merged.push_back(span);
    }
    return merged;
}
