// What a proof sheet shows, as plain values: the two image files, the
// progress, the lines with their texts and pictures, the redrawn glyphs.
// Gathered from the images here; written out as HTML by report_html.
#pragma once

#include "platform/file_state.h"
#include "rom/rom_image.h"
#include "translation/text_table.h"
#include "script/line_changes.h"
#include "script/message_box.h"
#include "script/messages.h"
#include "script/script_lines.h"

#include <cstdint>
#include <string>
#include <vector>

// One of the two image files as it is on disk.
struct ReportFile {
    std::string name; // as the user named it (UTF-8)
    uint64_t size = 0;
    uint32_t crc32 = 0; // of the whole file
};

// The file `name` from what a read of the whole file saw (ReadImageFile's
// state), so the file is not read a second time.
ReportFile DescribeFile(const std::string& name, const FileState& read);

struct ReportLine {
    ScriptLine line;
    // The working line's codes up to its trailing spaces: how much of the
    // line's length the text takes.
    int32_t codesUsed = 0;
    std::string referenceText; // as the other commands write it, <XXXX> for non-characters
    std::string workingText;   // through the working image's table
    bool changed = false;
    // The working line holds a unit that is no character: the game may read
    // it as a control code.
    bool workingHasNonCharacter = false;
    // The line is longer than MaxDrawnCodes; the pictures stop there.
    bool cut = false;
    // The glyph codes each picture shows (DrawnCodes), cells of its font's
    // strip; empty for a line without characters.
    std::vector<uint8_t> referenceCodes;
    std::vector<uint8_t> workingCodes;
    // Its message, as the game's box shows it (GatherBoxes): past the box, or
    // with a row ending inside a word of this line.
    bool overflows = false;
    bool wrapsInsideWord = false;
    int32_t message = -1; // index of its message in ReportContent::messages; -1 none measured
};

// A changed message as the game's box shows it: its rows of cells, drawn.
struct ReportMessage {
    int32_t start = 0;          // its first line, in the reference image
    int32_t rows = 0;
    int32_t referenceRows = 0;
    bool overflows = false;     // past the box and past the reference (Overflows)
    std::vector<std::string> wraps; // the words its changed lines' rows end inside
    std::vector<std::vector<uint8_t>> rowCodes; // each row's glyph codes (DrawnCodes), in order
};

struct RedrawnGlyph {
    int32_t code = 0;
    std::string gameText;    // its character in the game's table; empty past it
    std::string workingText; // what the working table says it is; empty without one, or without an entry
    std::vector<uint8_t> referencePng;
    std::vector<uint8_t> workingPng;
};

struct ReportContent {
    ReportFile reference;
    ReportFile working;
    std::string generator; // the program and version that wrote the report
    std::string table;   // the working image's table file; empty: the game's own table
    bool allLines = false; // every line of the range, not only the changed ones
    ChangeSummary summary;  // as diff --stat counts, ten pages to a group
    std::vector<ReportLine> lines;
    std::vector<RedrawnGlyph> glyphs; // by code
    TextBox box;                         // the game's box; not Known(): no message is measured
    std::vector<ReportMessage> messages; // the changed lines' messages in the box, in line order
    // The PNG of each font's cell strip (DrawCellStrip) that the lines'
    // pictures show; the working font's is empty while no glyph is redrawn,
    // the working lines then showing the reference font's.
    std::vector<uint8_t> referenceStripPng;
    std::vector<uint8_t> workingStripPng;
};

// Fills the summary, the lines and the glyphs of `content` from the images.
// `lines` are every line of the range, as lines lists them; `toTranslate` the
// ones among them that diff and its totals take. A line is changed where its
// working text (read through `workingTable`) differs from its reference text,
// as diff judges it. The summary counts `toTranslate`; a row goes to each
// changed line of `toTranslate` (with `content->allLines` to every line of
// `lines`), drawn in both images' fonts; and every glyph whose bytes differ
// is shown, named by its character in the game's table and, through a table
// file, by the text the working table gives it. False with a message in `error` when a picture cannot be encoded.
bool GatherReport(const RomImage& reference, const RomImage& working, const std::vector<ScriptLine>& lines,
                  const std::vector<ScriptLine>& toTranslate, const TextTable& workingTable,
                  ReportContent* content, std::string* error);

// Measures in `box` the messages of the changed rows of `content` (after
// GatherReport), `lines` being every line and `messages` the script's
// messages (script/message_fit): each message's rows drawn as the box shows
// them, and the marks of the rows of its lines. Nothing without a box.
void GatherBoxes(const RomImage& reference, const RomImage& working, const std::vector<ScriptLine>& lines,
                 const std::vector<Message>& messages, const TextTable& workingTable, const TextBox& box,
                 ReportContent* content);
