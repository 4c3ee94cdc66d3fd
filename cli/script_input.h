// What the commands that read the script of both images start from: the two
// images, the script's lines with the working image's moves followed, and
// those of them the command line and the project file choose.
#pragma once

#include "cli/command.h"
#include "cli/images.h"
#include "cli/script_messages.h"
#include "platform/file_state.h"

#include <vector>

struct ScriptInput {
    ImageHandle reference;
    ImageHandle working;
    FileState referenceRead = AbsentFile; // each file as read, for a save that must not overwrite a change
    FileState workingRead = AbsentFile;
    ScriptWithMessages script;     // every line, a moved one at its working place
    std::vector<ScriptLine> lines; // those starting in the range and in the project's script
};

// Loads both images of `context` and reads their script; false after the
// message of the first image that could not be read.
bool ReadScriptInput(const CommandContext& context, ScriptInput* input);
