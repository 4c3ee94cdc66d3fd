// The console's words for what import and relocation find: each outcome of
// the core with its facts, and the options that would change it.
#pragma once

#include "script/relocation.h"
#include "script/translation_import.h"
#include "translation/file_problem.h"

#include <string>

// A problem of an entry as FILE:LINE: message tells it; `tableName` names the
// working table (the --table file) where its lack of a space is at fault.
FileProblem ImportProblemText(const ImportProblem& problem, const std::string& tableName);

// A word of --pointer or --not-pointer that cannot be taken.
std::string RuleProblemText(const RuleProblem& problem, const std::vector<Message>& messages);

// What a range holds of the script or data, as "the glyph sheet (START-END)".
std::string HoldingText(const RangeHolding& holds, const std::vector<Message>& messages);

// A --free range that holds script or data.
std::string FreeRangeText(const ByteSpan& range, const RangeHolding& holds, const std::vector<Message>& messages);

// A word leading a message over what the reference uses, naming both.
std::string LedOverText(const LedOver& led, const std::vector<Message>& messages);

// What a translator is told of a line's message, a comment of the PO file.
std::string MessageNoteText(const MessageNote& note);

