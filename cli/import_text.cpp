/*
 * Turns the findings of the import, the move planner and the pointer checks into the words a user
 * reads. The functions keep no state and print nothing: they return text, and the caller adds the
 * command's name or the file line. A problem with a translation passes through ProblemText, which
 * adds the message's fate where a move is concerned. Texts about ranges and misled pointers share
 * HoldingText, so the same data is named in the same way. A value outside a switch's cases gives
 * an empty string.
 */
#include "cli/import_text.h"

#include "translation/script_text.h"
#include "translation/translation_entry.h"

// Adds a plain "s", so it suits units such as "code" and "byte": "1 code", "2 codes", "0 codes".
static std::string Counted(int32_t count, const char* unit)
{
    return std::to_string(count) + " " + unit + (count == 1 ? "" : "s");
}

static std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// What stops a message from moving.
static std::string Obstacle(const MoveOutcome& move)
{
    // What `move.at` points to depends on the verdict: a line for ControlUnit, EmptyLine and
    // NoCharacters, the word itself for LoneWord, the message's first line for NoTrustedFirst.
    // NoPointer and NoFreeSpace do not show it.
    const std::string at = FormatOffset(move.at);
    switch (move.verdict) {
    // Neither verdict is an obstacle, so there is no text. Callers that build a sentence around
    // the result must handle these first.
    case MoveVerdict::Undecided:
    case MoveVerdict::CanMove: return {};
    case MoveVerdict::NoPointer: return "no pointer names it";
    case MoveVerdict::ControlUnit:
        return "the line " + at + " holds the control unit " + UnitsToText(&move.unit, 1) +
               ", which would split it in a moved copy";
    case MoveVerdict::EmptyLine: return "the line " + at + " would be empty";
    case MoveVerdict::NoCharacters: return "the line " + at + " has no characters";
    // The offset is repeated in both options so that the user can copy the one that applies.
    case MoveVerdict::LoneWord:
        return "the lone word at " + at + " names it too (a pointer, or code or graphics): --pointer " + at +
               " rewrites it with the others, --not-pointer " + at + " leaves it alone";
    case MoveVerdict::NoTrustedFirst:
        return "no trusted pointer names its first line " + at + (move.onlyInside ? " (only lines inside it)" : "");
    // Shows the need beside the largest single run, because a message must fit in one run: 300
    // bytes do not go into two runs of 200.
    case MoveVerdict::NoFreeSpace:
        return "free space cannot hold its " + std::to_string(move.bytes) + " bytes (the largest run holds " +
               std::to_string(move.largest) + "; --free START-END gives more)";
    }
    return {};
}

// What a too long translation's problem adds of its message's fate.
static std::string MoveSuffix(const MoveOutcome& move)
{
    // This case and the next are taken out before Obstacle is called, which would return nothing
    // for them and leave "cannot move: " without a reason.
    if (move.verdict == MoveVerdict::Undecided)
        return {};
    if (move.verdict == MoveVerdict::CanMove)
        return "; its message can move: --relocate";
    return "; its message cannot move: " + Obstacle(move);
}

static std::string ProblemText(const ImportProblem& problem, const std::string& tableName)
{
    const std::string at = FormatOffset(problem.offset);
    // With the game's table every code is one character; a table file's
    // code may stand for several.
    const char* unit = problem.codes ? "code" : "character";
    switch (problem.fault) {
    case ImportFault::NotALine:
        return at + " is not the offset of a line of the reference image (the file was made from other images)";
    case ImportFault::OtherReference:
        return at + ": the reference text " + Quoted(problem.fileText) + " is not the image's " +
               Quoted(problem.imageText) +
               ", which was expected: the file was made from other images, or a spreadsheet changed the text";
    // The line's length is in codes but the translation is counted in bytes here, so the message
    // also gives the most bytes the line could take.
    case ImportFault::TooManyBytes:
        return at + ": the translation is too long in any encoding (" + Counted(problem.count, "byte") +
               "; the line holds " + std::to_string(problem.lineLength) + " codes, at most " +
               Counted(problem.most, "byte") + ")";
    case ImportFault::NoEntry:
        return at + ": translation, column " + std::to_string(problem.column) + ": " + problem.what;
    // With `over` 3, `count` 23 and `lineLength` 20 it reads "3 codes too long (23 codes; the line
    // holds 20)". The suffix then tells whether --relocate would help.
    case ImportFault::TooLong:
        return at + ": the translation is " + Counted(problem.over, unit) + " too long (" +
               Counted(problem.count, unit) + "; the line holds " + std::to_string(problem.lineLength) + ")" +
               MoveSuffix(problem.move);
    // The opposite of a text too long: it is shorter than the line, and the table has no space to
    // fill the rest with.
    case ImportFault::NoSpaceToPad:
        return at + ": the translation is " + Counted(problem.count, unit) + " and the line holds " +
               std::to_string(problem.lineLength) + ", but " + tableName +
               " has no entry whose text is one space to pad it with (add one, such as 0000= , or fill the line)";
    // Shows all three texts, the file's, the image's and the recorded one both started from, since
    // the user has to choose between the two changes.
    case ImportFault::ChangedOnBothSides:
        return at + ": the line changed both in the file and in the image since the file was made: the file has " +
               Quoted(problem.fileText) + ", the image now " + Quoted(problem.imageText) + ", both from " +
               Quoted(problem.recordText) + " (--take-file writes the file's text)";
    // For a message that an earlier import moved and that no longer fits its present place.
    // CanMove is handled apart because Obstacle has no text for it.
    case ImportFault::MovedMessageMoves:
        if (problem.move.verdict == MoveVerdict::CanMove)
            return at + ": its moved message must move again: --relocate";
        return at + ": its moved message must move again, and cannot: " + Obstacle(problem.move);
    }
    return {};
}

FileProblem ImportProblemText(const ImportProblem& problem, const std::string& tableName)
{
    // The warning mark is not set here, unlike in BoxProblems, so these count as errors and stop
    // the import.
    return {problem.fileLine, ProblemText(problem, tableName)};
}

// Written as START-END, the form in which --free takes a range, so it can be compared with what
// was typed.
static std::string Range(const ByteSpan& span)
{
    return FormatOffset(span.start) + "-" + FormatOffset(span.end);
}

std::string HoldingText(const RangeHolding& holds, const std::vector<Message>& messages)
{
    switch (holds.what) {
    case Holding::Nothing: return "nothing";
    case Holding::Header: return "the cartridge header (" + Range(HeaderBytes) + ")";
    case Holding::GlyphSheet: return "the glyph sheet (" + Range(GlyphSheetBytes) + ")";
    case Holding::Line: {
        std::string text = "the line " + FormatOffset(holds.at);
        // `at` is the line's own offset and `where` its present place. They differ once the line's
        // message has been moved, and then both are shown.
        if (holds.where != holds.at)
            text += " (now at " + FormatOffset(holds.where) + ")";
        // Looked up by the line's own offset, not by its present place. A line that belongs to no
        // message gives a null pointer, and the text then ends with the line.
        const Message* message = MessageHolding(messages, holds.at);
        return message == nullptr ? text : text + " of the message " + FormatOffset(message->start);
    }
    case Holding::Pointer: return "the pointer candidate at " + FormatOffset(holds.at);
    }
    return {};
}

// Used by the free command and by the FreeRangeHolds rule of the import, so both refuse a range in
// the same words. It expects a range that holds something; for Nothing the sentence would make no
// sense.
std::string FreeRangeText(const ByteSpan& range, const RangeHolding& holds, const std::vector<Message>& messages)
{
    return "--free " + Range(range) + ": the range holds " + HoldingText(holds, messages) +
           ", which is never free space";
}

// Names the word, the message it leads astray, the target and what lies there, so the user can
// mend either the word or its target.
std::string LedOverText(const LedOver& led, const std::vector<Message>& messages)
{
    return "the word at " + FormatOffset(led.at) + " leads the message " + FormatOffset(led.message) + " to " +
           FormatOffset(led.to) + ", over " + HoldingText(led.over, messages) +
           ": no move writes there, so nothing is written through it (give the word back its value, or "
           "point it at a copy in free space)";
}

std::string RuleProblemText(const RuleProblem& problem, const std::vector<Message>& messages)
{
    // Has a meaning for the three rules about a word. FreeRangeHolds takes its offsets from
    // `problem.range` instead.
    const std::string at = FormatOffset(problem.at);
    switch (problem.fault) {
    case RuleFault::PointerNamesNoLine: return "--pointer " + at + ": no word there names a line (see the pointers command)";
    case RuleFault::PointerRejected: return "--pointer " + at + ": the word is rejected (" + problem.why + ") and is never written";
    case RuleFault::NotPointerNamesNoLine:
        return "--not-pointer " + at + ": no word there names a line (see the pointers command)";
    case RuleFault::FreeRangeHolds: return FreeRangeText(problem.range, problem.holds, messages);
    }
    return {};
}

std::string MessageNoteText(const MessageNote& note)
{
    const std::string name = "message " + FormatOffset(note.message);
    switch (note.standing) {
    // The one text without the message's name, as it speaks of the line's message directly.
    case MessageStanding::NoPointer: return "no pointer names its message: it cannot move";
    case MessageStanding::Moved: return name + ", moved to " + FormatOffset(note.movedTo);
    case MessageStanding::LoneWord:
        // Names the lone word's offset because that is the value the user has to pass to one of
        // the two options.
        return name + ", can move once the lone word at " + FormatOffset(note.lone) + " is decided (--pointer or --not-pointer)";
    case MessageStanding::NoTable: return name + ", named by no pointer table: it moves only through --pointer";
    // The count is of table pointers: 1 gives "can move (1 table pointer)", 3 gives "can move (3
    // table pointers)".
    case MessageStanding::CanMove:
        return name + ", can move (" + std::to_string(note.tables) +
               (note.tables == 1 ? " table pointer)" : " table pointers)");
    }
    return {};
}
