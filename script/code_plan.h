// Which character codes a translation can spare, and what to redraw them as:
// first the letters it needs that the table lacks, then letter groups ("en",
// "ch") that let overlong translations fit their lines. A group is letters
// only: a space inside one cell would vanish from between the words, and
// more than two letters in 8 pixels cannot be read. Fit is
// measured with import's own encoder and length rule (EncodeTranslation), so
// what a plan claims is what an import through its table does.
#pragma once

#include "rom/char_table.h"
#include "rom/rom_image.h"
#include "script/script_lines.h"
#include "translation/text_table.h"
#include "translation/translation_entry.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// How many times each code 0 to 92 is shown by the lines.
using CodeUses = std::array<int32_t, CharTableSize>;

// What `lines` (the lines to translate) show once `entries` are imported
// through `table`: a line's translation where an entry gives one (not fuzzy,
// not empty; the last such entry of a line), encoded as import encodes it
// and padded with the table's space to the line's length; else the line's
// units in either image, each code as often as the image showing it more
// (a line not translated yet may keep the working text or be translated
// from the reference's), the working image's where its message moved.
CodeUses CountCodeUses(const RomImage& reference, const RomImage& working, const std::vector<ScriptLine>& lines,
                       const std::vector<TranslationEntry>& entries, const TextTable& table);

// The offsets of `lines` that no entry translates (as CountCodeUses takes
// entries), in the lines' order.
std::vector<int32_t> LinesNotTranslated(const std::vector<ScriptLine>& lines,
                                        const std::vector<TranslationEntry>& entries);

// The codes nothing uses, in increasing order; never the table's space code,
// which pads every shorter line.
std::vector<uint16_t> SpareCodes(const CodeUses& uses, const TextTable& table);

// `table` without the entries of `codes`, the others added in code order.
TextTable WithoutCodes(const TextTable& table, const std::vector<uint16_t>& codes);

// A translation to make fit: its text, the codes its line holds, and whether
// its message can move into free space (then relocation, not a group, makes
// room for it).
struct PlanItem {
    std::string text;
    int32_t length = 0;
    bool movable = false;
};

// The longest group chosen unless a longer one is asked for: two letters
// still read in one 8-pixel cell.
constexpr size_t DefaultLongestGroup = 2;

// The characters of `items` that encode as faults through `table` and that
// a table entry can stand for (not a combining mark, '<', '>', a control
// character or bytes that are not UTF-8), each once: the one more items need
// first, ties in UTF-8 byte order.
std::vector<std::string> MissingLetters(const std::vector<PlanItem>& items, const TextTable& table);

// The letter groups to give `freeCodes` (at most one each), in the order
// chosen: two to `longest` characters, each a letter with an entry of its
// own in `table` (never a space, a digit or a mark); never a text the table has.
// Greedy: each step takes the group that makes the most overlong items fit,
// then removes the most codes beyond their lines, then the shorter, then the
// first in UTF-8 byte order; it stops when no group helps. Then each chosen
// group, latest first, is dropped if the others make as many items fit
// without it. Every measure is EncodeTranslation through the table with the
// group added, so no group is judged by how often it occurs: a group
// frequent in lines that fit anyway saves nothing.
std::vector<std::string> ChooseGroups(const std::vector<PlanItem>& items, const TextTable& table,
                                      const std::vector<uint16_t>& freeCodes, size_t longest);

// How many of `items` are longer than their line through `table`.
size_t CountOverlong(const std::vector<PlanItem>& items, const TextTable& table);

// One code's new text.
struct PlannedCode {
    uint16_t code;
    std::string text;
    bool letter; // a letter the table lacked, else a group
};

struct CodePlan {
    std::vector<PlannedCode> codes;       // in increasing code order: the letters, then the groups
    std::vector<std::string> lettersLeft; // letters without an entry that no code was left for
    TextTable table;                      // `kept` with the planned entries
};

// The plan for `items` over `kept` (the working table without the entries of
// `codes`): MissingLetters of every item take the lowest codes, most needed
// first, then ChooseGroups the rest for the items that cannot move, in the
// order chosen. Codes the plan does not need are left out.
CodePlan PlanCodes(const std::vector<PlanItem>& items, const TextTable& kept, const std::vector<uint16_t>& codes,
                   size_t longest);
