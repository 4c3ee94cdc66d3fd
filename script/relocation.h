// Moving a message that no longer fits into free space: the import plan's
// outgrown lines decide which messages move, the pointers that may be
// rewritten decide whether they can, and every move says what it wrote.
// None of the field's usual faults can happen silently: a word that might be
// code or graphics is rewritten only when the user says so, a second pointer
// into a message is rewritten with the first, and only bytes no pointer can
// reach are free.
#pragma once

#include "rom/rom_image.h"
#include "script/free_space.h"
#include "script/messages.h"
#include "script/pointer_scan.h"
#include "script/translation_import.h"

#include <cstdint>
#include <string>
#include <vector>

// What the user allows.
struct RelocationRules {
    bool relocate = false;           // messages may move into free space
    std::vector<int32_t> pointers;    // these words are pointers, rewritten too
    std::vector<int32_t> notPointers; // these words are left alone, a table's too
    std::vector<ByteSpan> freeRanges; // more free space, holding no script or data
};

// A word of the rules that cannot be taken.
enum class RuleFault {
    PointerNamesNoLine,    // a word of `pointers` is no candidate: no word at `at` names a line
    PointerRejected,       // a word of `pointers` is rejected (`why`) and is never written
    NotPointerNamesNoLine, // a word of `notPointers` is no candidate
    FreeRangeHolds,        // a range of `freeRanges` holds script or data (`holds`)
};

struct RuleProblem {
    RuleFault fault;
    int32_t at;
    std::string why;            // PointerRejected: what the scan made of the word
    ByteSpan range = {0, 0};    // FreeRangeHolds: the range
    RangeHolding holds = {};    // FreeRangeHolds: the first thing it holds
};

// One pointer rewritten: the word at `at`, from its value to the new one.
struct PointerWrite {
    int32_t at;
    uint32_t from;
    uint32_t to;
};

struct MessageMove {
    int32_t original;            // its first line in the reference image: the message's name
    int32_t from;                // where the working image holds it now
    int32_t to;                  // where it is written, a multiple of 4
    std::vector<uint16_t> units; // its lines' new texts and its control units, through its end unit
    ByteSpan cleared = {0, 0};   // the place a moved message leaves, filled with 0xFF; empty for the first move
    std::vector<PointerWrite> pointers;
    int32_t lines = 0;           // how many of its lines got a new text
};

struct RelocationPlan {
    std::vector<MessageMove> moves;  // in message order
    std::vector<RuleProblem> ruleProblems; // in the rules' order, pointers first
};

// Decides the fate of each of `plan`'s outgrown lines, changing `plan`: a
// line whose message moves loses its "too long" problem (and the message's
// in-place writes go, so that the old message stays byte for byte); any
// other keeps it, its `move` saying what stops its message from moving, or,
// without rules.relocate, that it can (MoveVerdict::CanMove). A message
// moved earlier is rewritten where it is when it still fits there (without
// rules.relocate too), else moved again, its place filled with 0xFF; a line
// of it that fits but cannot go is a MovedMessageMoves problem. A message
// moves whole to the lowest multiple of 4 in free space where it fits, and
// every trusted candidate (table, or named by rules.pointers, and not named
// by rules.notPointers) naming one of its lines where the working image
// holds it is rewritten. The rules are checked whenever given, each word
// and range that cannot be taken a rule problem. `lines` and
// `messages` as FollowMoves left them.
RelocationPlan PlanRelocation(const RomImage& reference, const RomImage& working,
                              const std::vector<ScriptLine>& lines, const ScriptMessages& messages,
                              const EndUnits& ends, const RelocationRules& rules, ImportPlan& plan);

// What a translator is told of a line's message (a PO comment).
enum class MessageStanding {
    NoPointer, // no pointer names its message: it cannot move
    Moved,     // it moved to `movedTo`
    LoneWord,  // it can move once the lone word at `lone` is decided
    NoTable,   // no pointer table names it: it moves only through a word the user names
    CanMove,   // it can move, through `tables` table pointers
};

struct MessageNote {
    MessageStanding standing;
    int32_t message = 0; // its start in the reference image
    int32_t movedTo = 0;
    int32_t lone = 0;
    int32_t tables = 0;
};

// Where `line`'s message moved, whether it can move (and through how many
// pointers), or what stops it.
MessageNote NoteOfMessage(const ScriptLine& line, const std::vector<ScriptLine>& lines,
                          const ScriptMessages& messages, const std::vector<PointerCandidate>& workingPointers);

// Whether a message of that standing can move, so that its text may outgrow
// it (through table pointers, one moved already, or words a translator names).
inline bool CanMove(const MessageNote& note)
{
    return note.standing != MessageStanding::NoPointer;
}

// Writes the moves into `working`: first every place left is filled with
// 0xFF, then each message and its pointers.
void ApplyRelocation(const RelocationPlan& plan, RomImage& working);
