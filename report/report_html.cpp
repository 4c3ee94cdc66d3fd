/*
 * Builds the whole document in one string, appended in reading order: head with policy and style,
 * summary, line tables, message boxes, redrawn glyphs, footer. Pictures of lines and message rows
 * carry no image data; the style holds a font's cell strip once and the rows name cells in it.
 * AppendPictureStyle must therefore write a class for each picture length that AppendLinePicture
 * later names. Line rows link to messages by ids made in MessageId, which both ends share. File
 * names, line texts and the like pass through AppendHtmlText on their way in, so helpers take them
 * raw.
 */
#include "report/report_html.h"

#include "patch/crc32.h"
#include "report/base64.h"
#include "report/html_text.h"
#include "report/line_pictures.h"
#include "report/progress_chart.h"
#include "report/progress_text.h"
#include "rom/rom_layout.h"
#include "translation/text_table.h"
#include "translation/hex_text.h"
#include "view/glyph_renderer.h"

#include <algorithm>
#include <set>

// Pictures are shown at twice their size, each pixel a crisp square.
constexpr int32_t ShownScale = 2;

// The lines go in tables of this many rows, each of which the browser lays
// out only when it comes near the view (content-visibility): one table of a
// whole script takes it half a minute to open.
constexpr size_t RowsPerTable = 100;

// About how tall a row is on screen, in CSS pixels, for the space a table not
// yet laid out holds: two pictures and two lines of text.
constexpr int32_t RowHeightGuess = 135;
// A cut row carries the note under both of its pictures, so AppendLines adds this twice: 135 + 2 *
// 19 = 173 pixels.
constexpr int32_t NoteHeightGuess = 19; // a "drawn to ... codes" note

// The document may load nothing at all: pictures only from its own data:
// URIs, style only from its own <style>, no script, no frame, no form target.
static const char SecurityPolicy[] =
    "default-src 'none'; img-src data:; style-src 'unsafe-inline'; base-uri 'none'; form-action 'none'";

// The nth-child widths follow the order of the cells AppendLineRow writes (offset, page, line,
// codes, mark), so a column moved there must move here too; they also keep the columns of
// successive tables in line. Where image-rendering is given twice, a browser that does not know
// the second value keeps the first. Printing turns content-visibility back on, so tables not yet
// scrolled to are laid out on paper as well.
static const char StyleSheet[] = R"(
body { font-family: system-ui, sans-serif; margin: 1.5em; color: #111; background: #fff; }
h1 { font-size: 1.6em; margin: 0 0 .5em; }
h2 { font-size: 1.25em; margin: 1.5em 0 .5em; }
table { border-collapse: collapse; }
th, td { border: 1px solid #bbb; padding: 3px 6px; text-align: left; vertical-align: top; }
thead th { background: #eee; }
.num { text-align: right; font-variant-numeric: tabular-nums; white-space: nowrap; }
.mono { font-family: ui-monospace, monospace; }
svg.chart { max-width: 100%; height: auto; font: 10px sans-serif; }
svg.chart rect.whole { fill: #e4e4e4; }
svg.chart rect.done { fill: #2a7d3c; }
svg.chart line.grid { stroke: #999; stroke-width: .5; }
.glyphs img { display: block; background: #000; image-rendering: crisp-edges; image-rendering: pixelated; }
.lines { width: 100%; }
#lines .chunk { content-visibility: auto; }
.lines td:nth-child(1) { width: 5em; }
.lines td:nth-child(2), .lines td:nth-child(3) { width: 3em; }
.lines td:nth-child(4) { width: 6em; }
.lines td:nth-child(5) { width: 1em; }
.lines .t { font-family: ui-monospace, monospace; white-space: pre-wrap; margin-top: 3px; }
.lines .reference, .lines .working { border-left: 4px solid #999; padding: 2px 0 2px 6px; }
.lines .working { border-left-color: #2a7d3c; margin-top: 4px; }
.lines tr:target td { background: #fff2a8; }
.lines tr.control td.mark, .legend .mark { color: #a40000; font-weight: bold; }
.lines tr.box td.mark { color: #a40000; font-weight: bold; }
.boxes .message { margin: 0 0 1em; break-inside: avoid; }
.boxes h3 { font-size: 1em; margin: .3em 0; }
.boxes .row { display: flex; align-items: center; gap: .5em; margin: 1px 0; }
.boxes .row .n { width: 3em; text-align: right; color: #555; font-size: .9em; }
.boxes .row.past { background: #fbeeee; }
.boxes .row.past .n { color: #a40000; font-weight: bold; }
.note { color: #555; font-size: .9em; }
.legend { border-left: 4px solid #a40000; padding: .3em .8em; background: #fbeeee; }
a { color: inherit; }
@media print {
  body { margin: 0; font-size: 9pt; }
  h2 { break-after: avoid; }
  thead { display: table-header-group; }
  tr { break-inside: avoid; }
  a { text-decoration: none; }
  .lines tr:target td { background: none; }
  svg.chart rect.done, .legend { print-color-adjust: exact; -webkit-print-color-adjust: exact; }
  #lines .chunk { content-visibility: visible; }
  .lines .p, .glyphs img { print-color-adjust: exact; -webkit-print-color-adjust: exact; }
}
)";

// An <img> of a PNG of `width` x `height` pixels, shown at ShownScale times
// that size, its alt text escaped.
static void AppendPicture(const std::vector<uint8_t>& png, int32_t width, int32_t height, const std::string& alt,
                          std::string& out)
{
    // Base64 holds no quote or angle bracket and goes in as it is; the alt text may hold them and
    // is escaped.
    out += "<img src=\"data:image/png;base64,";
    AppendBase64(png.data(), png.size(), out);
    out += "\" width=\"" + std::to_string(width * ShownScale) + "\" height=\"" +
           std::to_string(height * ShownScale) + "\" alt=\"";
    AppendHtmlText(alt, out);
    out += "\">";
}

// A line's picture: a box of its codes' cells, each a layer of the font's cell
// strip set at the cell's place, shifted up to the code's cell. The box's
// font size is a shown cell's height, so code c's shift is c em. The layers
// and their places are each length's class (AppendPictureStyle): the row
// itself says only which cell each place shows.
static void AppendLinePicture(const std::vector<uint8_t>& codes, std::string& out)
{
    // The class n<count> picks the width, layers and x places that AppendPictureStyle wrote for
    // this many codes. Without codes the class is n0, which has no rule, and no cell is drawn.
    out += "<div class=\"p n" + std::to_string(codes.size()) + "\" style=\"background-position-y:";
    for (size_t k = 0; k < codes.size(); ++k) {
        if (k > 0)
            out += ',';
        // The layers stand in the order of the codes: codes 0, 5 and 18 give "0,-5em,-18em", which
        // lifts the second layer by five cells and the third by eighteen.
        out += codes[k] == 0 ? std::string("0") : "-" + std::to_string(codes[k]) + "em";
    }
    out += "\"></div>";
}

// The address stands in double quotes, so this fits inside the style element but would end a style
// attribute written in double quotes.
static void AppendStripUri(const std::vector<uint8_t>& png, std::string& out)
{
    out += "url(\"data:image/png;base64,";
    AppendBase64(png.data(), png.size(), out);
    out += "\")";
}

// The rules the line pictures take: each font's strip, and a class for each
// length of picture in the document with its layers and their places.
static void AppendPictureStyle(const ReportContent& content, std::string& out)
{
    // Sizes on screen, not in the PNG. Font size and cell height must stay the same number, since
    // the rows give their shifts in em; the strip is scaled to one cell wide and SheetGlyphCount
    // cells high to match.
    const int32_t cellWidth = CellWidth * ShownScale;
    const int32_t cellHeight = CellHeight * ShownScale;
    out += ".lines .p { height: " + std::to_string(cellHeight) + "px; font-size: " + std::to_string(cellHeight) +
           "px; background-color: #000; background-repeat: no-repeat; background-size: " +
           std::to_string(cellWidth) + "px " + std::to_string(cellHeight * SheetGlyphCount) +
           "px; image-rendering: crisp-edges; image-rendering: pixelated; }\n";
    // The strip is kept in a custom property, so the length classes can name it once for each
    // layer without repeating its data.
    out += ".lines .p { --f: ";
    AppendStripUri(content.referenceStripPng, out);
    out += "; }\n";
    // The longer selector wins inside an element of class working, which covers the working
    // versions of lines and the message boxes alike. With no working strip the rule is left out
    // and they fall back to the reference font.
    if (!content.workingStripPng.empty()) {
        out += ".lines .working .p { --f: ";
        AppendStripUri(content.workingStripPng, out);
        out += "; }\n";
    }
    // A set, so that many lines of one length share one class and the classes come out in rising
    // order.
    std::set<size_t> lengths;
    for (const ReportLine& row : content.lines)
        for (const std::vector<uint8_t>* codes : {&row.referenceCodes, &row.workingCodes})
            if (!codes->empty())
                lengths.insert(codes->size());
    // A message's row in the box can have a length that no line has, so these are gathered too;
    // without its class a row would show no cells.
    for (const ReportMessage& message : content.messages)
        for (const std::vector<uint8_t>& codes : message.rowCodes)
            if (!codes.empty())
                lengths.insert(codes.size());
    // For length 3 and a cell w pixels wide, this writes a width of 3w, three layers and the x
    // places 0, w and 2w. The browser pairs the k-th x place with the k-th y place from the row's
    // own style, so both lists must have the same length.
    for (size_t length : lengths) {
        out += ".n" + std::to_string(length) + " { width: " + std::to_string(cellWidth * length) +
               "px; background-image: ";
        for (size_t k = 0; k < length; ++k)
            out += k == 0 ? "var(--f)" : ", var(--f)";
        out += "; background-position-x: ";
        for (size_t k = 0; k < length; ++k)
            out += (k == 0 ? "" : ", ") + (k == 0 ? std::string("0") : std::to_string(cellWidth * k) + "px");
        out += "; }\n";
    }
}

// The role is put in unescaped, as AppendSummary passes literals; the file's name is the user's
// and is escaped.
static void AppendFileRow(const char* role, const ReportFile& file, std::string& out)
{
    out += "<tr><th scope=\"row\">";
    out += role;
    out += "</th><td class=\"mono\">";
    AppendHtmlText(file.name, out);
    out += "</td><td class=\"num\">" + std::to_string(file.size) + "</td><td class=\"num mono\">" +
           Crc32Text(file.crc32) + "</td></tr>\n";
}

// Only 1 takes the singular: "0 rows", "1 row", "2 rows".
static std::string Counted(size_t count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Both callers ask box.Known() first, so the text is written only for a box that is there.
static std::string BoxText(const TextBox& box)
{
    return Counted(static_cast<size_t>(box.cells), "cell", "cells") + " a row, " +
           Counted(static_cast<size_t>(box.rows), "row", "rows");
}

// The letter keeps a message's anchor apart from that of a line ("L") or glyph ("G") with the same
// digits, since a message and its first line can share an offset. It must stay a single character:
// AppendMessages drops it with substr(1) to show the bare offset.
static std::string MessageId(int32_t start)
{
    std::string id = "M";
    AppendOffset(start, id);
    return id;
}

// The parts that may be missing, the box's figures and the chart, are left out whole rather than
// shown with zeros.
static void AppendSummary(const ReportContent& content, std::string& out)
{
    out += "<section id=\"summary\">\n<h2>Summary</h2>\n"
           "<table class=\"files\">\n<thead><tr><th>image</th><th>file</th><th>size (bytes)</th><th>CRC32</th></tr>"
           "</thead>\n<tbody>\n";
    AppendFileRow("reference", content.reference, out);
    AppendFileRow("working", content.working, out);
    out += "</tbody>\n</table>\n<p>Working text read with ";
    if (content.table.empty()) {
        out += "the game's own table.";
    } else {
        out += "the table <span class=\"mono\" id=\"table\">";
        AppendHtmlText(content.table, out);
        out += "</span>.";
    }
    out += "</p>\n<p id=\"totals\">" + TotalsText(content.summary.total) + "</p>\n";
    if (content.box.Known()) {
        // The two counts are independent: a message that overflows and also has a row ending
        // inside a word is in both, so they may add up to more than the number of messages.
        size_t past = 0, wrapping = 0;
        for (const ReportMessage& message : content.messages) {
            past += message.overflows ? 1 : 0;
            wrapping += message.wraps.empty() ? 0 : 1;
        }
        out += "<p id=\"box\">The game's box: " + BoxText(content.box) + ". Of " +
               Counted(content.messages.size(), "changed message", "changed messages") + ", " +
               std::to_string(past) + " overflow it and " + std::to_string(wrapping) +
               " have a row ending inside a word.</p>\n";
    }
    if (!content.summary.groups.empty()) {
        out += "<figure>\n";
        AppendProgressChart(content.summary, out);
        out += "<figcaption class=\"note\">The share of the lines counted above that the working image changed, "
               "ten pages to a bar (a bar's title gives its figures).</figcaption>\n</figure>\n";
    }
    out += "</section>\n";
}

// One of the line's two versions: the line drawn in its image's font above
// the line as text.
static void AppendVersion(const ReportLine& row, const char* version, const std::vector<uint8_t>& codes,
                          const std::string& text, std::string& out)
{
    // The version's name doubles as the class, and "working" is what switches the picture below to
    // the working font's strip.
    out += "<div class=\"";
    out += version;
    out += "\">";
    AppendLinePicture(codes, out);
    // The codes passed in stop at MaxDrawnCodes, so the note tells the reader that the picture is
    // shorter than the line.
    if (row.cut)
        out += "<div class=\"note\">drawn to " + std::to_string(MaxDrawnCodes) + " of " +
               std::to_string(row.line.length) + " codes</div>";
    out += "<div class=\"t\">";
    AppendHtmlText(text, out);
    out += "</div></div>";
}

// Writes the five narrow cells, then one wide cell with both versions. `content` is needed for the
// message a mark links to and for the box's size.
static void AppendLineRow(const ReportContent& content, const ReportLine& row, std::string& out)
{
    // The offset serves as the row's id and as a link to itself, so a reader can take the address
    // of one row; the style colors the row such a link points at.
    std::string id = "L";
    AppendOffset(row.line.offset, id);
    out += "<tr id=\"" + id + "\"";
    const bool boxed = row.overflows || row.wrapsInsideWord;
    // Gives "control", "box" or "control box"; the space goes in only when both apply, and a row
    // with neither gets no class at all.
    if (row.workingHasNonCharacter || boxed)
        out += std::string(" class=\"") + (row.workingHasNonCharacter ? "control" : "") +
               (row.workingHasNonCharacter && boxed ? " " : "") + (boxed ? "box" : "") + "\"";
    out += "><td class=\"num mono\"><a href=\"#" + id + "\">" + id.substr(1) + "</a></td><td class=\"num\">" +
           std::to_string(row.line.page) + "</td><td class=\"num\">" + std::to_string(row.line.line) +
           "</td><td class=\"num\">" + std::to_string(row.codesUsed) + " / " + std::to_string(row.line.length) +
           "</td><td class=\"mark\">";
    if (row.workingHasNonCharacter)
        out += "<span title=\"a unit that is no character\">!</span>";
    // The index is -1 for a line without a measured message, so it is tested before it is used.
    // The two box marks are written only in here, because each needs a message to link to.
    if (row.message >= 0) {
        const ReportMessage& message = content.messages[static_cast<size_t>(row.message)];
        const std::string link = "<a href=\"#" + MessageId(message.start) + "\" title=\"";
        if (row.overflows)
            out += link + "its message takes " + std::to_string(message.rows) + " rows; the box shows " +
                   std::to_string(content.box.rows) + "\">&#x25BC;</a>";
        if (row.wrapsInsideWord)
            out += link + "a row of the box ends inside a word of it\">~</a>";
    }
    out += "</td>";
    // A line without characters has nothing to draw, so a note takes the place of the wide cell.
    // The row is closed here, as the return skips the closing tags below.
    if (row.line.length <= 0) {
        out += "<td class=\"note\">no characters</td></tr>\n";
        return;
    }
    out += "<td>";
    AppendVersion(row, "reference", row.referenceCodes, row.referenceText, out);
    AppendVersion(row, "working", row.workingCodes, row.workingText, out);
    out += "</td></tr>\n";
}

static void AppendLines(const ReportContent& content, std::string& out)
{
    out += "<section id=\"lines\">\n<h2>";
    out += content.allLines ? "Every line" : "Changed lines";
    out += " (" + std::to_string(content.lines.size()) + ")</h2>\n";
    // Looks through the rows first, so that a legend appears only when its mark occurs in the
    // tables below it.
    bool anyMarked = false;
    for (const ReportLine& row : content.lines)
        anyMarked = anyMarked || row.workingHasNonCharacter;
    bool anyBoxed = false;
    for (const ReportLine& row : content.lines)
        anyBoxed = anyBoxed || row.overflows || row.wrapsInsideWord;
    if (anyBoxed)
        out += "<p class=\"legend\"><span class=\"mark\">&#x25BC;</span> Its message takes more rows than the "
               "game's box shows (and than the reference's message). <span class=\"mark\">~</span> A row of the box "
               "ends inside a word of the line. Each links to the message as the box shows it.</p>\n";
    if (anyMarked)
        out += "<p class=\"legend\"><span class=\"mark\">!</span> The working line holds a unit that is no "
               "character (written &lt;XXXX&gt;, its value in hex). The game may read it as a control code, which "
               "ends the line or does something else there, so check that it is meant.</p>\n";
    if (content.lines.empty()) {
        out += "<p>No line to show.</p>\n</section>\n";
        return;
    }
    // 250 lines give tables of 100, 100 and 50 rows; std::min keeps the last one within the list.
    for (size_t first = 0; first < content.lines.size(); first += RowsPerTable) {
        const size_t end = std::min(content.lines.size(), first + RowsPerTable);
        // The height the browser holds for a table it has not laid out, so the scroll bar stays
        // about right: 100 rows, 3 of them cut, give 13500 + 3 * 38 = 13614 pixels. With "auto"
        // the browser uses the real height once it has seen it.
        int32_t height = 0;
        for (size_t i = first; i < end; ++i)
            height += RowHeightGuess + (content.lines[i].cut ? 2 * NoteHeightGuess : 0);
        out += "<div class=\"chunk\" style=\"contain-intrinsic-block-size:auto " + std::to_string(height) +
               "px\">\n<table class=\"lines\">\n<thead><tr><th>offset</th><th>page</th><th>line</th>"
               "<th title=\"codes the working text takes before its trailing spaces, of the line's length\">codes</th>"
               "<th><span class=\"mark\" title=\"a unit that is no character\">!</span></th>"
               "<th>reference, then working</th></tr></thead>\n<tbody>\n";
        for (size_t i = first; i < end; ++i)
            AppendLineRow(content, content.lines[i], out);
        out += "</tbody>\n</table>\n</div>\n";
    }
    out += "</section>\n";
}

// Each changed message as the game's box shows it: its rows of cells one
// under the other in the working font, the rows past the box marked.
static void AppendMessages(const ReportContent& content, std::string& out)
{
    if (!content.box.Known())
        return;
    // The class "lines" is borrowed from the line tables because the picture rules are written for
    // ".lines .p"; without it the rows would have neither height nor strip.
    out += "<section id=\"messages\" class=\"lines boxes\">\n<h2>Changed messages in the box (" +
           std::to_string(content.messages.size()) + ")</h2>\n<p class=\"note\">As the game shows them: " +
           BoxText(content.box) + ", each line from a new row.</p>\n";
    for (const ReportMessage& message : content.messages) {
        const std::string id = MessageId(message.start);
        out += "<div class=\"message\" id=\"" + id + "\"><h3>message " + id.substr(1) + ": " +
               Counted(static_cast<size_t>(message.rows), "row", "rows") + " (the reference's " +
               std::to_string(message.referenceRows) + ")";
        // A message of 5 rows in a box of 3 reads "2 past the box".
        if (message.overflows)
            out += ", <span class=\"mark\">" + std::to_string(message.rows - content.box.rows) +
                   " past the box</span>";
        for (const std::string& word : message.wraps) {
            out += ", wraps inside <span class=\"mono\">\"";
            AppendHtmlText(word, out);
            out += "\"</span>";
        }
        // The class brings in the working font's strip, as for a line's working version.
        out += "</h3><div class=\"working\">";
        for (size_t row = 0; row < message.rowCodes.size(); ++row) {
            // Rows count from 0 here and from 1 on screen: in a box of 3 rows, index 3 is shown as
            // row 4 and is the first one past. This looks at the box alone, while `overflows` also
            // compares with the reference, so rows can be marked here under a heading that reports
            // no overflow.
            const bool past = static_cast<int32_t>(row) >= content.box.rows;
            out += std::string("<div class=\"row") + (past ? " past" : "") + "\"><span class=\"n\"" +
                   (past ? " title=\"past the box\"" : "") + ">" + std::to_string(row + 1) + "</span>";
            AppendLinePicture(message.rowCodes[row], out);
            out += "</div>";
        }
        out += "</div></div>\n";
    }
    out += "</section>\n";
}

static void AppendGlyphs(const ReportContent& content, std::string& out)
{
    out += "<section id=\"glyphs\">\n<h2>Redrawn glyphs (" + std::to_string(content.glyphs.size()) + ")</h2>\n";
    if (content.glyphs.empty()) {
        out += "<p>Every glyph of the working image's sheet is the reference image's.</p>\n</section>\n";
        return;
    }
    // Decides on the "now" column for the heading and for each row; both must go by the same test
    // or the cells would shift against their headings.
    const bool throughTable = !content.table.empty();
    out += "<table class=\"glyphs\">\n<thead><tr><th>code</th><th>game's character</th>";
    if (throughTable) {
        out += "<th>now (<span class=\"mono\">";
        AppendHtmlText(content.table, out);
        out += "</span>)</th>";
    }
    out += "<th>reference</th><th>working</th></tr></thead>\n<tbody>\n";
    for (const RedrawnGlyph& glyph : content.glyphs) {
        // Code 16 gives the id "G10" and the text "0x10 (16)".
        std::string code = "0x";
        AppendHex(static_cast<uint32_t>(glyph.code), 2, code);
        out += "<tr id=\"G" + code.substr(2) + "\"><td class=\"num mono\">" + code + " (" +
               std::to_string(glyph.code) + ")</td><td class=\"mono\">";
        // The quotes make a space or other blank character visible; a code past the game's table
        // leaves the cell empty instead of showing a pair of quotes.
        AppendHtmlText(glyph.gameText.empty() ? std::string() : "'" + glyph.gameText + "'", out);
        if (throughTable) {
            out += "</td><td class=\"mono now\">";
            if (glyph.workingText.empty())
                out += "<span class=\"note\">no entry</span>";
            else
                AppendHtmlText("'" + glyph.workingText + "'", out);
        }
        out += "</td><td>";
        // Becomes part of the alt text and stays raw here, since AppendPicture escapes it;
        // escaping it here too would show the entities to the reader.
        const std::string name =
            "glyph " + code + (glyph.workingText.empty() ? std::string() : " ('" + glyph.workingText + "')");
        // These are the PNG's own pixel sizes; AppendPicture applies ShownScale on top of them.
        AppendPicture(glyph.referencePng, GlyphWidth * GlyphPictureScale, GlyphHeight * GlyphPictureScale,
                      "reference " + name, out);
        out += "</td><td>";
        AppendPicture(glyph.workingPng, GlyphWidth * GlyphPictureScale, GlyphHeight * GlyphPictureScale,
                      "working " + name, out);
        out += "</td></tr>\n";
    }
    out += "</tbody>\n</table>\n</section>\n";
}

// About what the pictures take in the document, so it is put together once.
static size_t ExpectedSize(const ReportContent& content)
{
    // Base64 turns 3 bytes into 4 characters, so a strip of 30000 bytes takes 40000. The 600 is
    // for a row's markup, and the 6 below for a code's shift, such as "-42em,". Glyph pictures and
    // message boxes are not counted; the figure is only used to reserve, so a low one costs a
    // regrowth and no text.
    size_t bytes = 65536 + (content.referenceStripPng.size() + content.workingStripPng.size()) * 4 / 3 +
                   600 * content.lines.size();
    for (const ReportLine& row : content.lines)
        bytes += 6 * (row.referenceCodes.size() + row.workingCodes.size()) + row.referenceText.size() +
                 row.workingText.size();
    return bytes;
}

// The policy stands ahead of the style because a policy in a meta element does not govern what
// comes before it. The empty "data:," icon keeps the browser from asking for one. The picture
// rules go into the same style element, after the fixed ones.
std::string WriteReportHtml(const ReportContent& content)
{
    std::string out;
    out.reserve(ExpectedSize(content));
    out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta http-equiv=\"Content-Security-Policy\" content=\"";
    out += SecurityPolicy;
    out += "\">\n<meta name=\"generator\" content=\"";
    AppendHtmlText(content.generator, out);
    out += "\">\n<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           "<link rel=\"icon\" href=\"data:,\">\n<title>Proof sheet: ";
    AppendHtmlText(content.working.name, out);
    out += "</title>\n<style>";
    out += StyleSheet;
    AppendPictureStyle(content, out);
    out += "</style>\n</head>\n<body>\n<h1>Proof sheet: <span class=\"mono\">";
    AppendHtmlText(content.working.name, out);
    out += "</span></h1>\n";
    AppendSummary(content, out);
    AppendLines(content, out);
    AppendMessages(content, out);
    AppendGlyphs(content, out);
    out += "<footer class=\"note\"><p>Written by ";
    AppendHtmlText(content.generator, out);
    out += ".</p></footer>\n</body>\n</html>\n";
    return out;
}
