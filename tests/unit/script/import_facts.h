// An import problem's kind and facts in one short line, so that a table of
// cases can say exactly what a plan finds (and a failure shows it).
#pragma once

#include "script/translation_import.h"
#include "translation/translation_entry.h"

#include <string>

namespace testing_support {

// The text for a known verdict opens with a semicolon, so Facts can append it straight to its own
// line. Undecided gives an empty string and leaves that line as it was.
inline std::string MoveFacts(const MoveOutcome& move)
{
    const std::string at = FormatOffset(move.at);
    switch (move.verdict) {
    case MoveVerdict::Undecided: return "";
    case MoveVerdict::CanMove: return "; can move";
    case MoveVerdict::NoPointer: return "; no pointer";
    case MoveVerdict::ControlUnit: return "; control unit " + std::to_string(move.unit) + " in " + at;
    case MoveVerdict::EmptyLine: return "; empty line " + at;
    case MoveVerdict::NoCharacters: return "; no characters in " + at;
    case MoveVerdict::LoneWord: return "; lone word " + at;
    case MoveVerdict::NoTrustedFirst:
        return "; no trusted pointer to " + at + (move.onlyInside ? ", only inside" : "");
    case MoveVerdict::NoFreeSpace:
        return "; no free space for " + std::to_string(move.bytes) + ", largest " + std::to_string(move.largest);
    }
    // Reached only by a value that no case handles. With no default in the switch, a compiler that
    // checks enum switches can point out a verdict added later.
    return "?";
}

// Seven characters for a line of five, with no pointer to move by, read "too long by 2: 7
// characters for 5; no pointer".
inline std::string Facts(const ImportProblem& problem)
{
    // The leading space lets the word follow a number directly. TooManyBytes does not use it,
    // since its count is in bytes whatever `codes` says.
    const std::string unit = problem.codes ? " codes" : " characters";
    const std::string count = std::to_string(problem.count), length = std::to_string(problem.lineLength);
    switch (problem.fault) {
    case ImportFault::NotALine: return "not a line";
    case ImportFault::OtherReference:
        return "other reference \"" + problem.fileText + "\", the image's \"" + problem.imageText + "\"";
    case ImportFault::TooManyBytes:
        return "too many bytes: " + count + " for " + length + ", at most " + std::to_string(problem.most);
    case ImportFault::NoEntry: return "no entry, column " + std::to_string(problem.column) + ": " + problem.what;
    case ImportFault::TooLong:
        return "too long by " + std::to_string(problem.over) + ": " + count + unit + " for " + length +
               MoveFacts(problem.move);
    case ImportFault::NoSpaceToPad: return "no space to pad: " + count + unit + " for " + length;
    case ImportFault::ChangedOnBothSides:
        return "changed on both sides: \"" + problem.fileText + "\", the image \"" + problem.imageText +
               "\", from \"" + problem.recordText + "\"";
    // Carries no counts of its own: the reason comes from MoveFacts, and an Undecided move leaves
    // just these three words.
    case ImportFault::MovedMessageMoves: return "moved message moves" + MoveFacts(problem.move);
    }
    return "?";
}

} // namespace testing_support
