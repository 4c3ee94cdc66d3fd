// The rules of importing translation entries into the working image: each
// entry is checked against both images, and the working image is written
// only when no entry has a problem, so a file with any error changes nothing.
#pragma once

#include "rom/rom_image.h"
#include "translation/script_text.h"
#include "translation/text_table.h"
#include "translation/translation_entry.h"
#include "script/script_lines.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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

// Whether a message could move into free space, or what stops it.
enum class MoveVerdict {
    Undecided,      // relocation did not look at it
    CanMove,        // it can, once moving is allowed
    NoPointer,      // no pointer names the message
    ControlUnit,    // the line `at` holds the control unit `unit`, which would split it in a moved copy
    EmptyLine,      // the line `at` would be empty
    NoCharacters,   // the line `at` has no characters
    LoneWord,       // the lone word at `at` names it too: a pointer, or code or graphics, undecided
    NoTrustedFirst, // no trusted pointer names its first line `at` (`onlyInside`: only lines inside it)
    NoFreeSpace,    // free space cannot hold its `bytes`; the largest run holds `largest`
};

struct MoveOutcome {
    MoveVerdict verdict = MoveVerdict::Undecided;
    int32_t at = 0;
    uint16_t unit = 0;
    bool onlyInside = false;
    int32_t bytes = 0;
    int32_t largest = 0;
};

// What is wrong with an entry; the facts each kind names are beside it.
enum class ImportFault {
    NotALine,          // `offset` starts no line of the reference image: the file was made from other images
    OtherReference,    // the file's reference text `fileText` is not the image's `imageText`
    TooManyBytes,      // `count` bytes, more than a line of `lineLength` codes holds in any encoding (`most` bytes)
    NoEntry,           // the character at `column` of the translation: `what` (TextProblem's words)
    TooLong,           // `over` codes too long: `count` codes for `lineLength`; `move` says whether it can move
    NoSpaceToPad,      // `count` codes for `lineLength`, and the working table has no space to pad with
    ChangedOnBothSides, // the file has `fileText`, the image now `imageText`, both from `recordText`
    MovedMessageMoves, // the translation fits, but its moved message must move again: `move` says whether it can
};

struct ImportProblem {
    ImportFault fault;
    int32_t fileLine;  // where the entry's translation starts in the file
    int32_t offset;    // the entry's
    bool codes = false; // the count is in a table file's codes, not the game's characters
    int32_t count = 0;
    int32_t lineLength = 0;
    int32_t over = 0;
    int32_t most = 0;
    int32_t column = 0;
    std::string what = {};
    std::string fileText = {}, imageText = {}, recordText = {};
    MoveOutcome move = {};
};

// A translation as import encodes it: the fewest codes of the table, and
// its characters without an entry, each of which counts as one code against
// the line's length.
struct EncodedTranslation {
    std::vector<uint16_t> units;
    std::vector<TextProblem> faults;

    size_t Codes() const { return units.size() + faults.size(); }
    // How many codes it is over a line of `length`; 0 when it fits.
    int32_t OverBy(int32_t length) const
    {
        const size_t codes = Codes();
        return codes > static_cast<size_t>(length) ? static_cast<int32_t>(codes - static_cast<size_t>(length)) : 0;
    }
};
EncodedTranslation EncodeTranslation(const TextTable& table, std::string_view translation);

// An entry import cannot write as it stands: longer than its line, or
// holding characters without an entry.
struct UnfitTranslation {
    size_t entry;     // its index in the entries given
    int32_t offset;
    int32_t length;   // the codes its line holds
    int32_t over;     // codes beyond what its line holds (EncodedTranslation::OverBy); 0 if none
    std::vector<TextProblem> faults; // its characters without an entry
};

struct ImportPlan {
    // Every problem of every entry, in file order.
    std::vector<ImportProblem> problems;
    std::vector<UnfitTranslation> unfit; // the entries among them that are too long or lack entries
    std::vector<LineWrite> writes;       // the lines that change
    int32_t stayed = 0;  // entries that leave their line as it is (empty, or reading as it does)
    std::vector<int32_t> skippedLines; // the file line of each fuzzy entry, not imported, in file order
    int32_t outside = 0; // entries of lines outside the range, left alone
    // Entries whose text the file did not change since it was made while
    // the image did (so the image's text stays): counted in `stayed` too.
    int32_t keptImage = 0;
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
//   image's text there (or that text as a spreadsheet leaves it: without its
//   leading apostrophe or trailing spaces), else the file was made from
//   other images or a spreadsheet changed it;
// - where `madeFrom` records the working text the file was exported with, the
//   three texts decide: a translation the file did not change leaves the line
//   alone (whatever the image holds now; counted in keptImage where the image
//   reads otherwise, and written as any other with `takeFile`); one it changed goes on when the
//   image still reads as the record (or as the file); where the image changed
//   too, to another text, it is a conflict, a problem naming the three texts,
//   unless `takeFile` says to take the file's text. An entry without a record
//   goes straight on;
// - an empty translation leaves the line alone, and so does one that reads
//   as the working line does, trailing spaces aside;
// - the translation is encoded in the fewest codes of `workingTable`; every
//   character without an entry (a <XXXX> token is one unit) and a text longer
//   than the line are problems, all of them listed (a text of more bytes
//   than MostTextBytes allows is refused before it is encoded); a shorter
//   text is padded with the table's space, as Replace String does, and is a
//   problem when the table has no space;
// - a line whose message moved (ScriptLine::Moved) is read where it now is,
//   and a new text for it is never written in its old place: it is outgrown,
//   as is a translation longer than its line (which stays a problem unless
//   relocation takes it).
ImportPlan PlanImport(const RomImage& reference, const RomImage& working, const std::vector<ScriptLine>& lines,
                      const std::vector<TranslationEntry>& entries,
                      const TextTable& workingTable = TextTable::Game(), const ByteSpan& range = WholeImage,
                      const std::unordered_map<int32_t, std::string>& madeFrom = {}, bool takeFile = false);

// A character without a table entry and how many of the plan's entries hold it.
struct MissingLetter {
    char32_t letter;
    int32_t lines;
};

// Every character of the plan's unfit entries that has no table entry, the
// most held first (then by code point).
std::vector<MissingLetter> MissingLetters(const ImportPlan& plan);

// Writes the plan's lines into `working`; nothing when the plan has problems.
void ApplyImport(const ImportPlan& plan, RomImage& working);
