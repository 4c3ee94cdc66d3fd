// The rules of importing translation entries into the working image: each
// entry is checked against both images, and the working image is written
// only when no entry has a problem, so a file with any error changes nothing.
#pragma once

#include "rom/rom_image.h"
#include "translation/text_table.h"
#include "translation/translation_entry.h"
#include "script/script_lines.h"

#include <cstdint>
#include <string>
#include <vector>

// What is wrong with one entry, at the line of the file where its translation starts.
struct ImportProblem {
    int32_t fileLine;
    std::string message;
};

// The units one entry writes over its line, padded with the table's space to the line's length.
struct LineWrite {
    int32_t offset;
    std::vector<uint16_t> units;
    size_t codes = 0; // the translation's own units, before the padding
};

// A translation its line's place cannot take as it stands: longer than the
// line, or in a message that moved (which is rewritten whole). Relocation
// decides what becomes of it (script/relocation).
struct OutgrownLine {
    int32_t fileLine;
    int32_t offset;              // the line's reference offset
    std::vector<uint16_t> units; // the translation, not padded
    int32_t problem = -1;        // index of its "too long" problem, or -1
};

struct ImportPlan {
    std::vector<ImportProblem> problems; // every problem of every entry, in file order
    std::vector<LineWrite> writes;       // the lines that change
    int32_t stayed = 0;  // entries that leave their line as it is (empty, or reading as it does)
    std::vector<int32_t> skippedLines; // the file line of each fuzzy entry, not imported, in file order
    int32_t outside = 0; // entries of lines outside the range, left alone
    std::vector<OutgrownLine> outgrown; // in file order

    // How many fuzzy entries were skipped.
    int32_t Skipped() const { return static_cast<int32_t>(skippedLines.size()); }
};

// Checks every entry against `lines` (the reference image's lines an entry
// may name) and both images, the reference read with the game's table and
// the working image with `workingTable`, taking those that start inside
// `range`:
// - an entry outside the range is left alone, whatever it holds;
// - a fuzzy entry is skipped;
// - its offset must be one of `lines` and its reference text the reference
//   image's text there, else the file was made from other images;
// - an empty translation leaves the line alone, and so does one that reads
//   as the working line does, trailing spaces aside;
// - the translation is encoded in the fewest codes of `workingTable`; every
//   character without an entry (a <XXXX> token is one unit) and a text longer
//   than the line are problems, all of them listed; a shorter text is padded
//   with the table's space, as Replace String does;
// - a line whose message moved (ScriptLine::Moved) is read where it now is,
//   and a new text for it is never written in its old place: it is outgrown,
//   as is a translation longer than its line (which stays a problem unless
//   relocation takes it).
ImportPlan PlanImport(const RomImage& reference, const RomImage& working, const std::vector<ScriptLine>& lines,
                      const std::vector<TranslationEntry>& entries,
                      const TextTable& workingTable = TextTable::Game(), const ScriptRange& range = WholeImage);

// Writes the plan's lines into `working`; nothing when the plan has problems.
void ApplyImport(const ImportPlan& plan, RomImage& working);
