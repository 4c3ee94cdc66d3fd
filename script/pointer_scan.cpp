/*
 * Finds words in a ROM image that look like pointers to script lines and judges how likely each is
 * to be one. TargetsOf gathers the line starts a pointer may name and the text spans it may not
 * lie in; ScanPointers first collects the aligned words naming a start, then classes them by place
 * and by how many stand side by side. The second step and CandidateAt both rely on the candidates
 * being in address order, which the scan yields by going upwards. TextUnder relies on TargetsOf
 * having sorted the texts.
 */
#include "script/pointer_scan.h"

#include "rom/byte_order.h"
#include "rom/rom_layout.h"
#include "script/translatable_lines.h"
#include "translation/hex_text.h"

#include <algorithm>

const char* PointerKindName(PointerKind kind)
{
    switch (kind) {
    case PointerKind::Table: return "table";
    case PointerKind::Lone: return "lone";
    case PointerKind::Rejected: return "rejected";
    }
    return "?";
}

static void AddText(PointerTargets& targets, int32_t offset, int32_t length)
{
    targets.lineStarts.push_back(offset);
    // An empty line can still be named by a pointer, but has no text that a word could overlap.
    if (length > 0)
        targets.lineTexts.push_back({offset, offset + 2 * length});
}

PointerTargets TargetsOf(const std::vector<ScriptLine>& lines, bool working)
{
    PointerTargets targets;
    for (const ScriptLine& line : lines) {
        AddText(targets, line.offset, line.length);
        // The moved place is added beside the reference place, not instead of it, so a pointer to
        // either is found.
        if (working && line.Moved())
            AddText(targets, line.movedOffset, line.movedLength);
    }
    std::sort(targets.lineStarts.begin(), targets.lineStarts.end());
    targets.lineStarts.erase(std::unique(targets.lineStarts.begin(), targets.lineStarts.end()),
                             targets.lineStarts.end());
    std::sort(targets.lineTexts.begin(), targets.lineTexts.end(),
              [](const ByteSpan& a, const ByteSpan& b) { return a.start < b.start; });
    return targets;
}

uint32_t WordAt(const RomImage& image, int32_t at)
{
    // Gives 0 where a whole word does not fit, so callers may pass an offset out of range.
    if (at < 0 || at > RomImageSize - PointerBytes)
        return 0;
    return Load32LE(image.bytes + at);
}

// The line text that the word at `at` overlaps, or nullptr. A moved line's
// new place may overlap texts of the reference (in a range the user freed),
// so every text that starts less than the longest text before the word ends
// is looked at.
static const ByteSpan* TextUnder(const std::vector<ByteSpan>& texts, int32_t longest, int32_t at)
{
    // Starts from the first text beginning after the word's last byte; the texts before it overlap
    // the word if they end past `at`.
    auto after = std::upper_bound(texts.begin(), texts.end(), at + PointerBytes - 1,
                                  [](int32_t offset, const ByteSpan& text) { return offset < text.start; });
    while (after != texts.begin()) {
        --after;
        if (after->end > at)
            return &*after;
        // Texts further back start earlier still and are no longer than `longest`, so none can
        // reach the word. With `longest` 40 and `at` 1000, a text starting at 959 ends by 999 and
        // the search stops.
        if (after->start < at - longest)
            break;
    }
    return nullptr;
}

std::vector<PointerCandidate> ScanPointers(const RomImage& image, const PointerTargets& targets)
{
    // One bit per even offset: the scan asks for every word with the
    // cartridge's top byte, so the lookup must be cheap.
    std::vector<bool> isStart(RomImageSize / 2, false);
    for (int32_t start : targets.lineStarts)
        if (start >= 0 && start < RomImageSize)
            isStart[static_cast<size_t>(start / 2)] = true;

    std::vector<PointerCandidate> candidates;
    for (int32_t at = 0; at <= RomImageSize - PointerBytes; at += PointerBytes) {
        // The top byte first: nearly every word of code and graphics fails there.
        if (image.bytes[at + 3] != CartridgeBase >> 24)
            continue;
        const uint32_t names = WordAt(image, at) - CartridgeBase;
        // The range test must come before the lookup, which would otherwise index past `isStart`.
        // That table has an entry for every two bytes, hence the halving.
        if (names >= static_cast<uint32_t>(RomImageSize) || names % 2 != 0 || !isStart[names / 2])
            continue;
        candidates.push_back({at, static_cast<int32_t>(names), PointerKind::Lone, std::string()});
    }

    int32_t longest = 0;
    for (const ByteSpan& text : targets.lineTexts)
        longest = std::max(longest, text.end - text.start);
    const ByteSpan glyphSheet = {FontSheetBase, FontSheetBase + GlyphSheetSpan};
    for (size_t first = 0; first < candidates.size();) {
        size_t end = first + 1;
        // A run is candidates whose words touch, with nothing between them. Its length is counted
        // before any is rejected, so rejected words still count towards a table.
        while (end < candidates.size() && candidates[end].at == candidates[end - 1].at + PointerBytes)
            ++end;
        const int32_t run = static_cast<int32_t>(end - first);
        for (size_t i = first; i < end; ++i) {
            PointerCandidate& candidate = candidates[i];
            const ByteSpan* text = TextUnder(targets.lineTexts, longest, candidate.at);
            // Both the first and the last byte are tested, so a word that straddles an edge of the
            // sheet is rejected as well. Rejection comes before the table test: even a long run
            // does not save a word in the sheet or in a text.
            if (glyphSheet.Holds(candidate.at) || glyphSheet.Holds(candidate.at + PointerBytes - 1)) {
                candidate.kind = PointerKind::Rejected;
                candidate.why = "inside the glyph sheet";
            } else if (text != nullptr) {
                candidate.kind = PointerKind::Rejected;
                candidate.why = "inside the text of the line at " + FormatOffset(text->start);
            } else if (run >= PointerTableRun) {
                candidate.kind = PointerKind::Table;
                // The position counts from 1: the second candidate of a run of five reads as word
                // 2 of 5.
                candidate.why = "word " + std::to_string(i - first + 1) + " of " + std::to_string(run) +
                                " naming lines from " + FormatOffset(candidates[first].at);
            } else {
                // The kind is left as the scan set it, Lone, and just the reason is filled in.
                candidate.why = run == 1 ? "no word beside it names a line"
                                         : "one of only " + std::to_string(run) + " words naming lines";
            }
        }
        first = end;
    }
    return candidates;
}

const PointerCandidate* CandidateAt(const std::vector<PointerCandidate>& candidates, int32_t at)
{
    // Needs candidates in address order, as ScanPointers returns them. The search stops at the
    // first word at or after `at`, so equality is checked before it is returned; the pointer leads
    // into the caller's vector.
    auto found = std::lower_bound(candidates.begin(), candidates.end(), at,
                                  [](const PointerCandidate& candidate, int32_t offset) { return candidate.at < offset; });
    return found != candidates.end() && found->at == at ? &*found : nullptr;
}
