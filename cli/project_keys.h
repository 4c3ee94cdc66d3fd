// What each key of the project file is to the console: the command-line
// option it stands for, which overrides it.
#pragma once

#include "script/project_file.h"

struct KeyOption {
    const char* option; // "--reference"; nullptr for a key no option stands for (the script's ranges, the box)
    bool global;        // an option before the command, which every command takes
};

// The option `key` stands for; a command without that option ignores the key.
KeyOption OptionOfKey(const ProjectKey& key);
