// What codes and plan both read: the two images, the lines to translate, a
// translation file's entries, and how many times each code is shown once
// they are imported.
#pragma once

#include "cli/cli_io.h"
#include "script/code_plan.h"
#include "script/messages.h"
#include "translation/translation_entry.h"

#include <string>
#include <vector>

struct CodeUsesInput {
    ImageHandle reference;
    ImageHandle working;
    ByteSpan range = WholeImage;          // --from/--to: where the script's text is
    std::vector<ScriptLine> lines;        // every line of the reference image, moves followed
    ScriptMessages messages;              // the messages the end units make (none without them)
    std::vector<ScriptLine> translatable; // the script's lines with text to translate: the
                                          // project's script ranges, else the range
    TranslationFile file;                 // the translation's entries, if one is given
    CodeUses uses{};
};

// Reads everything for `context`, the translation in `path` unless it is
// empty: ExitSuccess, or the exit status after the messages (a format that
// cannot be told is a usage error; a file that does not read as PO or CSV
// lists each problem). The uses are counted over the project's script
// ranges, or without them over the lines of the range (--from/--to, else the
// whole image): lines outside are taken for something other than text, as
// the bytes after the end of a script bank that the view still reads as lines.
int ReadCodeUsesInput(const CommandContext& context, const std::string& path, CodeUsesInput* input);

// "1 code", "2 codes".
std::string CountOf(size_t count, const char* one, const char* many);
