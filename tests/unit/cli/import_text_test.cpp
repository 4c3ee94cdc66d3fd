/*
 * Fixes the exact wording of the messages an import prints. Each test fills in a plain record of
 * facts, passes it to a text function and compares the whole sentence, so no image or file is read
 * and the numbers need only agree with the expected text. A MoveOutcome travels inside an
 * ImportProblem and supplies the end of its sentence. Rule problems and message notes have
 * functions of their own, and some of these take the message list to name the message a line
 * belongs to.
 */
#include "cli/import_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

ImportProblem Problem(ImportFault fault)
{
    ImportProblem problem{fault, 12, 0x94EB0};
    return problem;
}

// The offset can be left out for verdicts whose sentence names no place, such as CanMove or
// NoPointer.
MoveOutcome Move(MoveVerdict verdict, int32_t at = 0)
{
    MoveOutcome move;
    move.verdict = verdict;
    move.at = at;
    return move;
}

// Every kind of problem is worded with its facts and, where an option would
// change it, the option; the line is the entry's.
TEST(ImportTextTest, EachProblemIsOneSentenceWithItsFacts)
{
    ImportProblem otherReference = Problem(ImportFault::OtherReference);
    otherReference.fileText = "Cat";
    otherReference.imageText = "Cat:";
    // 109 bytes is one past the limit of 108. The sentence gives the limit in bytes beside the
    // line's length in codes, so both members have to be set.
    ImportProblem tooManyBytes = Problem(ImportFault::TooManyBytes);
    tooManyBytes.count = 109;
    tooManyBytes.lineLength = 6;
    tooManyBytes.most = 108;
    ImportProblem noEntry = Problem(ImportFault::NoEntry);
    noEntry.column = 2;
    noEntry.what = "'K' (U+004B) has no table entry";
    // The excess, the length and the line's size are separate members and must agree: 7 characters
    // in a line of 6 are 1 too long. An excess of 1 also checks the singular "character".
    ImportProblem tooLong = Problem(ImportFault::TooLong);
    tooLong.over = 1;
    tooLong.count = 7;
    tooLong.lineLength = 6;
    // The copy keeps the line length of 6. Setting codes changes the unit named in the sentence
    // from characters to codes, and 8 - 6 = 2 checks the plural.
    ImportProblem tooLongInCodes = tooLong;
    tooLongInCodes.codes = true;
    tooLongInCodes.over = 2;
    tooLongInCodes.count = 8;
    // Here the text is shorter than the line, 2 codes of 6, so the problem is filling the
    // remaining 4. The table's name in the message comes from the second argument of
    // ImportProblemText.
    ImportProblem noSpace = Problem(ImportFault::NoSpaceToPad);
    noSpace.codes = true;
    noSpace.count = 2;
    noSpace.lineLength = 6;
    // Three different texts are needed to tell the roles apart in the message: the file's, the
    // image's present one, and the recorded one both started from.
    ImportProblem bothSides = Problem(ImportFault::ChangedOnBothSides);
    bothSides.fileText = "Halb";
    bothSides.imageText = "Hallo";
    bothSides.recordText = "Hullo";

    const struct {
        ImportProblem problem;
        const char* text;
    } cases[] = {
        {Problem(ImportFault::NotALine),
         "0094EB0 is not the offset of a line of the reference image (the file was made from other images)"},
        {otherReference, "0094EB0: the reference text \"Cat\" is not the image's \"Cat:\", which was expected: the file "
                         "was made from other images, or a spreadsheet changed the text"},
        {tooManyBytes, "0094EB0: the translation is too long in any encoding (109 bytes; the line holds 6 codes, at "
                       "most 108 bytes)"},
        {noEntry, "0094EB0: translation, column 2: 'K' (U+004B) has no table entry"},
        {tooLong, "0094EB0: the translation is 1 character too long (7 characters; the line holds 6)"},
        {tooLongInCodes, "0094EB0: the translation is 2 codes too long (8 codes; the line holds 6)"},
        {noSpace, "0094EB0: the translation is 2 codes and the line holds 6, but es.tbl has no entry whose text is "
                  "one space to pad it with (add one, such as 0000= , or fill the line)"},
        {bothSides, "0094EB0: the line changed both in the file and in the image since the file was made: the file "
                    "has \"Halb\", the image now \"Hallo\", both from \"Hullo\" (--take-file writes the file's text)"},
    };
    for (const auto& c : cases) {
        const FileProblem worded = ImportProblemText(c.problem, "es.tbl");
        EXPECT_EQ(worded.line, 12);
        EXPECT_EQ(worded.message, c.text);
        EXPECT_FALSE(worded.warning);
    }
}

// What becomes of a message that no longer fits: the reason it cannot move,
// or the option that moves it, after a too long line or a moved message's.
TEST(ImportTextTest, AMessagesFateEndsTheProblemOfItsLine)
{
    // The offset is that of another line than the problem's own 0x94EB0, which shows that the
    // ending names the line that blocks the move and not the line that is too long.
    MoveOutcome unit = Move(MoveVerdict::ControlUnit, 0x94EBC);
    unit.unit = 0xFF00;
    // The flag only adds "(only lines inside it)" to the NoTrustedFirst ending; the same verdict
    // without it is a case of its own below.
    MoveOutcome onlyInside = Move(MoveVerdict::NoTrustedFirst, 0x94EB0);
    onlyInside.onlyInside = true;
    // The message needs 110 bytes and the largest free run holds 64, so both figures must appear,
    // each in its place.
    MoveOutcome noRoom = Move(MoveVerdict::NoFreeSpace);
    noRoom.bytes = 110;
    noRoom.largest = 64;
    const struct {
        MoveOutcome move;
        const char* ending; // after "the translation is 1 character too long (...)"
    } cases[] = {
        {Move(MoveVerdict::Undecided), ""},
        {Move(MoveVerdict::CanMove), "; its message can move: --relocate"},
        {Move(MoveVerdict::NoPointer), "; its message cannot move: no pointer names it"},
        {unit, "; its message cannot move: the line 0094EBC holds the control unit <FF00>, which would split it in a "
               "moved copy"},
        {Move(MoveVerdict::EmptyLine, 0x94EBC), "; its message cannot move: the line 0094EBC would be empty"},
        {Move(MoveVerdict::NoCharacters, 0x94EBC), "; its message cannot move: the line 0094EBC has no characters"},
        {Move(MoveVerdict::LoneWord, 0x8C344),
         "; its message cannot move: the lone word at 008C344 names it too (a pointer, or code or graphics): "
         "--pointer 008C344 rewrites it with the others, --not-pointer 008C344 leaves it alone"},
        {Move(MoveVerdict::NoTrustedFirst, 0x94EB0),
         "; its message cannot move: no trusted pointer names its first line 0094EB0"},
        {onlyInside, "; its message cannot move: no trusted pointer names its first line 0094EB0 (only lines inside it)"},
        {noRoom, "; its message cannot move: free space cannot hold its 110 bytes (the largest run holds 64; --free "
                 "START-END gives more)"},
    };
    for (const auto& c : cases) {
        // The problem stays the same for each verdict, 4 characters in a line of 3, so the first
        // part of the sentence is fixed and only the ending varies. Undecided must add nothing at
        // all.
        ImportProblem problem = Problem(ImportFault::TooLong);
        problem.over = 1;
        problem.count = 4;
        problem.lineLength = 3;
        problem.move = c.move;
        EXPECT_EQ(ImportProblemText(problem, "").message,
                  "0094EB0: the translation is 1 character too long (4 characters; the line holds 3)" +
                      std::string(c.ending));
    }
    // With this fault the move is the problem itself and not an afterthought: CanMove gives the
    // option alone, while a verdict that blocks the move adds "and cannot" before its reason.
    ImportProblem moved = Problem(ImportFault::MovedMessageMoves);
    moved.move = Move(MoveVerdict::CanMove);
    EXPECT_EQ(ImportProblemText(moved, "").message, "0094EB0: its moved message must move again: --relocate");
    moved.move = Move(MoveVerdict::NoPointer);
    EXPECT_EQ(ImportProblemText(moved, "").message,
              "0094EB0: its moved message must move again, and cannot: no pointer names it");
}

TEST(ImportTextTest, TheRulesAndTheNotesNameTheirOptions)
{
    // The message list is empty because these three sentences name only the option, the word's
    // offset and, for a rejected pointer, the reason passed in.
    EXPECT_EQ(RuleProblemText({RuleFault::PointerNamesNoLine, 0x90020, ""}, {}),
              "--pointer 0090020: no word there names a line (see the pointers command)");
    EXPECT_EQ(RuleProblemText({RuleFault::PointerRejected, 0x1000, "inside the glyph sheet"}, {}),
              "--pointer 0001000: the word is rejected (inside the glyph sheet) and is never written");
    EXPECT_EQ(RuleProblemText({RuleFault::NotPointerNamesNoLine, 0x5000, ""}, {}),
              "--not-pointer 0005000: no word there names a line (see the pointers command)");

    // A range that holds script or data names what it holds, a line with its message.
    const std::vector<Message> messages = {{0x94EB0, 0x94ECC, 0, 2, 0x94EB0, 0x94ECC}};
    // The second offset is where the line is now, and "now at" appears only when it differs from
    // the first. 0x94EBC lies in the message that runs from 0x94EB0 to 0x94ECC, so that message is
    // named; 0x95000 lies past it, so the line stands alone.
    const struct {
        RangeHolding holds;
        const char* text;
    } ranges[] = {
        {{Holding::Header, 0, 0}, "the cartridge header (0000000-00000C0)"},
        {{Holding::GlyphSheet, 0x7210C0, 0x7210C0}, "the glyph sheet (07210C0-07250C0)"},
        {{Holding::Line, 0x94EBC, 0x94EBC}, "the line 0094EBC of the message 0094EB0"},
        {{Holding::Line, 0x94EBC, 0x700010}, "the line 0094EBC (now at 0700010) of the message 0094EB0"},
        {{Holding::Line, 0x95000, 0x95000}, "the line 0095000"},
        {{Holding::Pointer, 0x90000, 0x90000}, "the pointer candidate at 0090000"},
    };
    // The range stays 0 to 0x100 even for holdings far outside it, such as the glyph sheet at
    // 0x7210C0: only the wording is checked here, not the search for what a range holds.
    for (const auto& c : ranges) {
        RuleProblem problem{RuleFault::FreeRangeHolds, 0, ""};
        problem.range = {0, 0x100};
        problem.holds = c.holds;
        EXPECT_EQ(RuleProblemText(problem, messages),
                  std::string("--free 0000000-0000100: the range holds ") + c.text + ", which is never free space");
    }
    // Two messages take part: 0x9505E, whose pointer word was changed, is given directly, while
    // 0x94EB0, the owner of the line in the way, is looked up in the list.
    EXPECT_EQ(LedOverText({0x90028, 0x9505E, 0x94EBC, {Holding::Line, 0x94EBC, 0x94EBC}}, messages),
              "the word at 0090028 leads the message 009505E to 0094EBC, over the line 0094EBC of the message "
              "0094EB0: no move writes there, so nothing is written through it (give the word back its value, or "
              "point it at a copy in free space)");

    const struct {
        // The members after the standing are, in order, the message, its new place, the lone word
        // and the count of table pointers. Zeros fill those a sentence does not use, and counts of
        // 1 and 2 check singular and plural.
        MessageNote note;
        const char* text;
    } notes[] = {
        {{MessageStanding::NoPointer}, "no pointer names its message: it cannot move"},
        {{MessageStanding::Moved, 0x94EB0, 0x800000}, "message 0094EB0, moved to 0800000"},
        {{MessageStanding::LoneWord, 0x94EB0, 0, 0x8C344},
         "message 0094EB0, can move once the lone word at 008C344 is decided (--pointer or --not-pointer)"},
        {{MessageStanding::NoTable, 0x94EB0}, "message 0094EB0, named by no pointer table: it moves only through --pointer"},
        {{MessageStanding::CanMove, 0x94EB0, 0, 0, 1}, "message 0094EB0, can move (1 table pointer)"},
        {{MessageStanding::CanMove, 0x94EB0, 0, 0, 2}, "message 0094EB0, can move (2 table pointers)"},
    };
    for (const auto& c : notes)
        EXPECT_EQ(MessageNoteText(c.note), c.text);
}

} // namespace
