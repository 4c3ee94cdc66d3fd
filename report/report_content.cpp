/*
 * Fills a ReportContent with what a report shows: the change totals, the redrawn glyphs, the font
 * strips, the script lines and the messages as laid out in the text box. GatherReport runs first;
 * its caller has already set the content's allLines, which decides whether unchanged lines get a
 * row. GatherBoxes then measures the changed messages and writes its findings back into those
 * rows, matching them by line offset. Pictures are stored as PNG bytes, while lines and box rows
 * carry just glyph codes to be looked up in a strip.
 */
#include "report/report_content.h"

#include "script/line_changes.h"
#include "script/message_fit.h"
#include "png/png_codec.h"
#include "report/line_pictures.h"
#include "rom/char_table.h"
#include "rom/rom_layout.h"
#include "translation/script_text.h"

#include <unordered_map>


ReportFile DescribeFile(const std::string& name, const FileState& read)
{
    ReportFile file;
    file.name = name;
    file.size = static_cast<uint64_t>(read.size);
    file.crc32 = read.checksum;
    return file;
}

// The table's space pads a line whose text is shorter than its length.
static int32_t CodesBeforeTrailingSpaces(const std::vector<uint16_t>& units, uint16_t space)
{
    // Spaces between words count, those at the end do not: with S as the space, 5 S 7 S S gives 3,
    // and a line of spaces alone gives 0.
    size_t used = units.size();
    while (used > 0 && units[used - 1] == space)
        --used;
    return static_cast<int32_t>(used);
}

// Looks at whole 16-bit units, because the drawn codes keep only the low byte: 0x0141 would be
// drawn just like 0x41.
static bool HasNonCharacter(const std::vector<uint16_t>& units)
{
    for (uint16_t unit : units)
        if (unit >= CharTableSize)
            return true;
    return false;
}

static bool Encode(const IndexedPicture& picture, std::vector<uint8_t>* png, std::string* error)
{
    std::string why;
    if (EncodeIndexedPng(picture, png, &why))
        return true;
    *error = "cannot encode a picture: " + why;
    return false;
}

static void GatherLine(const RomImage& reference, const RomImage& working, const ScriptLine& line,
                       const TextTable& workingTable, bool changed, ReportLine* out)
{
    const std::vector<uint16_t> referenceUnits = LineUnits(reference, line);
    const std::vector<uint16_t> workingUnits = WorkingLineUnits(working, line);
    out->line = line;
    // The working table decides which code is the space, so a table that moves it changes the
    // count.
    out->codesUsed = CodesBeforeTrailingSpaces(workingUnits, workingTable.SpaceCode());
    out->referenceText = UnitsToText(referenceUnits);
    out->workingText = UnitsToText(workingTable, workingUnits);
    out->changed = changed;
    out->workingHasNonCharacter = HasNonCharacter(workingUnits);
    // Exactly 256 codes still fit; from 257 on, the code lists below hold only the line's
    // beginning.
    out->cut = line.length > MaxDrawnCodes;
    out->referenceCodes = DrawnCodes(referenceUnits);
    out->workingCodes = DrawnCodes(workingUnits);
}

// On false, `error` is set and `content` is left partly filled.
bool GatherReport(const RomImage& reference, const RomImage& working, const std::vector<ScriptLine>& lines,
                  const std::vector<ScriptLine>& toTranslate, const TextTable& workingTable,
                  ReportContent* content, std::string* error)
{
    content->summary = SummarizeChanges(reference, working, toTranslate, workingTable);
    content->glyphs.clear();
    for (int32_t code = 0; code < SheetGlyphCount; ++code) {
        if (!GlyphDiffers(reference, working, code))
            continue;
        RedrawnGlyph glyph;
        glyph.code = code;
        if (const std::string* text = TextTable::Game().TextOf(static_cast<uint16_t>(code)))
            glyph.gameText = *text;
        // With the game's own table the text would only repeat gameText, so workingText stays
        // empty.
        if (!workingTable.IsGame())
            if (const std::string* text = workingTable.TextOf(static_cast<uint16_t>(code)))
                glyph.workingText = *text;
        if (!Encode(DrawGlyphPicture(reference, code), &glyph.referencePng, error) ||
            !Encode(DrawGlyphPicture(working, code), &glyph.workingPng, error))
            return false;
        content->glyphs.push_back(std::move(glyph));
    }

    // An empty working strip means that no glyph differs and the reference strip serves both
    // sides.
    content->workingStripPng.clear();
    if (!Encode(DrawCellStrip(reference), &content->referenceStripPng, error) ||
        (!content->glyphs.empty() && !Encode(DrawCellStrip(working), &content->workingStripPng, error)))
        return false;
    content->lines.clear();
    for (const ScriptLine& line : content->allLines ? lines : toTranslate) {
        const bool lineChanged = LineChanged(reference, working, line, workingTable);
        if (!content->allLines && !lineChanged)
            continue;
        content->lines.emplace_back();
        GatherLine(reference, working, line, workingTable, lineChanged, &content->lines.back());
    }
    return true;
}

void GatherBoxes(const RomImage& reference, const RomImage& working, const std::vector<ScriptLine>& lines,
                 const std::vector<Message>& messages, const TextTable& workingTable, const TextBox& box,
                 ReportContent* content)
{
    std::unordered_map<int32_t, size_t> rowOf; // a changed row's line offset, to the row
    for (size_t i = 0; i < content->lines.size(); ++i)
        if (content->lines[i].changed)
            rowOf[content->lines[i].line.offset] = i;
    // Changed here means having a changed row in the report, so the measuring follows what
    // GatherReport decided.
    const auto changed = [&](size_t i) { return rowOf.count(lines[i].offset) != 0; };
    content->box = box;
    for (const MessageFit& fit :
         MeasureChangedMessages(reference, working, lines, messages, workingTable, box, changed)) {
        ReportMessage message;
        message.start = fit.start;
        message.rows = fit.rows;
        message.referenceRows = fit.referenceRows;
        message.overflows = fit.overflows;
        // Runs parallel to fit.lines, so the line number in a laid-out row indexes both.
        std::vector<std::vector<uint16_t>> units;
        for (size_t i : fit.lines)
            units.push_back(WorkingLineUnits(working, lines[i]));
        for (const BoxRow& row : LayOutRows(units, box.cells)) {
            const auto first = units[row.line].begin() + static_cast<std::ptrdiff_t>(row.first);
            message.rowCodes.push_back(DrawnCodes(std::vector<uint16_t>(first, first + static_cast<std::ptrdiff_t>(row.count))));
        }
        // The place this message will take once pushed below; its rows refer to it by that number.
        const int32_t index = static_cast<int32_t>(content->messages.size());
        for (size_t k = 0; k < fit.lines.size(); ++k) {
            const auto found = rowOf.find(lines[fit.lines[k]].offset);
            // An unchanged line of the message has no entry, and its row, if there is one, is left
            // untouched.
            if (found == rowOf.end())
                continue;
            ReportLine& row = content->lines[found->second];
            row.message = index;
            row.overflows = fit.overflows;
            // A wrap's line counts within the message, hence the comparison with k and not with
            // the script's line index.
            for (const WordWrap& wrap : fit.wraps)
                row.wrapsInsideWord = row.wrapsInsideWord || wrap.line == k;
        }
        for (const WordWrap& wrap : fit.wraps)
            message.wraps.push_back(wrap.word);
        content->messages.push_back(std::move(message));
    }
}
