/*
 * Sorts the differences between two images into those a known kind of edit accounts for and the
 * rest. Passes over the lines, moved messages, pointers and glyph sheet each add items and mark
 * bytes in the shared `explained` map. The last pass compares the raw files and reports changed
 * bytes left unmarked, so it has to run after the others. Passes do not check each other's marks,
 * so one byte may belong to items of two kinds.
 */
#include "script/image_audit.h"

#include "rom/rom_layout.h"
#include "script/translatable_lines.h"

#include <algorithm>
#include <map>
#include <set>

int32_t ImageAudit::Count(AuditKind kind) const
{
    return static_cast<int32_t>(
        std::count_if(items.begin(), items.end(), [kind](const AuditItem& item) { return item.kind == kind; }));
}

// Whether any byte of `span` differs; marks them all explained.
static bool Explain(const RomImage& reference, const RomImage& working, const ByteSpan& span,
                    std::vector<bool>& explained)
{
    bool differs = false;
    // Runs on after the first difference because the whole span must be marked. Marking equal
    // bytes does no harm, as the last pass skips them before it looks at the marks.
    for (int32_t at = std::max(span.start, 0); at < span.end && at < RomImageSize; ++at) {
        differs = differs || reference.bytes[at] != working.bytes[at];
        explained[static_cast<size_t>(at)] = true;
    }
    return differs;
}

ImageAudit AuditImages(const RomImage& reference, const RomImage& working, const std::vector<uint8_t>& referenceFile,
                       const std::vector<uint8_t>& workingFile, const std::vector<ScriptLine>& lines,
                       const ScriptMessages& messages)
{
    ImageAudit audit;
    std::vector<bool> explained(RomImageSize, false);

    // Lengths count 16-bit units, so a line of 10 units covers 20 bytes. An unchanged line is
    // marked too but gets no item.
    for (const ScriptLine& line : lines)
        if (line.length > 0 && Explain(reference, working, {line.offset, line.offset + 2 * line.length}, explained))
            audit.items.push_back({AuditKind::LineInPlace, line.offset, 2 * line.length});

    for (const Message& message : messages.messages)
        if (message.Moved()) {
            Explain(reference, working, message.WorkingSpan(), explained);
            audit.items.push_back({AuditKind::MovedMessage, message.start, message.workingEnd - message.workingStart,
                                   0, static_cast<uint32_t>(message.workingStart)});
        }

    // A pointer rewritten to where the line it named now is.
    std::map<int32_t, int32_t> placeOf; // reference line start -> where the working image holds it
    for (const ScriptLine& line : lines)
        placeOf[line.offset] = line.WorkingOffset();
    for (const PointerCandidate& candidate : messages.referencePointers) {
        const uint32_t from = WordAt(reference, candidate.at), to = WordAt(working, candidate.at);
        if (candidate.kind == PointerKind::Rejected || from == to)
            continue;
        // The new word must be exactly the address where the named line now sits. Any other value
        // gets no Pointer item and leaves its bytes unmarked here, so they can surface as
        // unexplained.
        auto place = placeOf.find(candidate.names);
        if (place == placeOf.end() || to != CartridgeBase + static_cast<uint32_t>(place->second))
            continue;
        Explain(reference, working, {candidate.at, candidate.at + PointerBytes}, explained);
        audit.items.push_back({AuditKind::Pointer, candidate.at, PointerBytes, from, to});
    }

    // A set, so a glyph with many changed bytes is listed once, and in code order.
    std::set<int32_t> glyphs;
    for (int32_t at = FontSheetBase; at < FontSheetBase + GlyphSheetSpan; ++at) {
        if (reference.bytes[at] == working.bytes[at])
            continue;
        // The inverse of GlyphTileOffset: the glyph row, then the tile within it.
        const int32_t inSheet = at - FontSheetBase;
        const int32_t row = inSheet / GlyphRowBytes;
        // The remainder drops which tile row the byte is in, so tiles stacked within one glyph row
        // give the same code: row 2, column 3 is 2 * GlyphsPerRow + 3.
        const int32_t column = inSheet % TileRowBytes / TileBytes;
        glyphs.insert(row * GlyphsPerRow + column);
        explained[static_cast<size_t>(at)] = true;
    }
    for (int32_t code : glyphs)
        audit.items.push_back({AuditKind::Glyph, code});

    // Over the longer file: a byte only one of them has differs.
    const size_t end = std::max(referenceFile.size(), workingFile.size());
    for (size_t at = 0; at < end; ++at) {
        const bool inReference = at < referenceFile.size(), inWorking = at < workingFile.size();
        if (inReference && inWorking && referenceFile[at] == workingFile[at])
            continue;
        // Counts explained and unexplained differences alike.
        ++audit.changedBytes;
        // Bytes past the end of a file are none that a rule explains.
        if (inReference && inWorking && at < explained.size() && explained[at])
            continue;
        const int32_t offset = static_cast<int32_t>(at);
        // Grows the last run only when this byte touches it: changes at 16, 17 and 19 give one
        // item of length 2 and one of length 1. The kind test comes first because a Glyph item's
        // offset is a code, not a place in the file.
        if (!audit.items.empty() && audit.items.back().kind == AuditKind::Unexplained &&
            audit.items.back().offset + audit.items.back().length == offset)
            ++audit.items.back().length;
        else
            audit.items.push_back({AuditKind::Unexplained, offset, 1});
    }
    return audit;
}
