#include "report/report_content.h"

#include "script/line_changes.h"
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
    size_t used = units.size();
    while (used > 0 && units[used - 1] == space)
        --used;
    return static_cast<int32_t>(used);
}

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

// The PNG of each line already drawn in one font, by the glyph codes drawn:
// a script repeats its names and short lines, and an unchanged line draws the
// same in both images while their fonts are the same.
class PictureCache {
public:
    explicit PictureCache(const RomImage& font) : font_(font) {}

    bool LinePng(const std::vector<uint16_t>& units, std::vector<uint8_t>* png, std::string* error)
    {
        std::string codes;
        for (size_t k = 0; k < units.size() && k < static_cast<size_t>(MaxDrawnCodes); ++k)
            codes += static_cast<char>(units[k] & 0xFF);
        auto found = pictures_.find(codes);
        if (found == pictures_.end()) {
            std::vector<uint8_t> encoded;
            if (!Encode(DrawLinePicture(font_, units), &encoded, error))
                return false;
            found = pictures_.emplace(std::move(codes), std::move(encoded)).first;
        }
        *png = found->second;
        return true;
    }

private:
    const RomImage& font_;
    std::unordered_map<std::string, std::vector<uint8_t>> pictures_;
};

static bool GatherLine(const RomImage& reference, const RomImage& working, const ScriptLine& line,
                       const TextTable& workingTable, bool changed, PictureCache& referenceFont,
                       PictureCache& workingFont, ReportLine* out, std::string* error)
{
    const std::vector<uint16_t> referenceUnits = LineUnits(reference, line);
    const std::vector<uint16_t> workingUnits = WorkingLineUnits(working, line);
    out->line = line;
    out->codesUsed = CodesBeforeTrailingSpaces(workingUnits, workingTable.SpaceCode());
    out->referenceText = UnitsToText(referenceUnits);
    out->workingText = UnitsToText(workingTable, workingUnits);
    out->changed = changed;
    out->workingHasNonCharacter = HasNonCharacter(workingUnits);
    out->cut = line.length > MaxDrawnCodes;
    if (line.length <= 0)
        return true;
    return referenceFont.LinePng(referenceUnits, &out->referencePng, error) &&
           workingFont.LinePng(workingUnits, &out->workingPng, error);
}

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
        if (!workingTable.IsGame())
            if (const std::string* text = workingTable.TextOf(static_cast<uint16_t>(code)))
                glyph.workingText = *text;
        if (!Encode(DrawGlyphPicture(reference, code), &glyph.referencePng, error) ||
            !Encode(DrawGlyphPicture(working, code), &glyph.workingPng, error))
            return false;
        content->glyphs.push_back(std::move(glyph));
    }

    PictureCache referenceFont(reference);
    PictureCache workingFont(working);
    PictureCache& workingLines = content->glyphs.empty() ? referenceFont : workingFont;
    content->lines.clear();
    for (const ScriptLine& line : content->allLines ? lines : toTranslate) {
        const bool lineChanged = LineChanged(reference, working, line, workingTable);
        if (!content->allLines && !lineChanged)
            continue;
        content->lines.emplace_back();
        if (!GatherLine(reference, working, line, workingTable, lineChanged, referenceFont, workingLines,
                        &content->lines.back(), error))
            return false;
    }
    return true;
}
