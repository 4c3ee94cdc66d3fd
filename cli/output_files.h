// The files a command writes: never over one of its inputs, always whole
// through a temporary file and a replacing move.
#pragma once

#include "cli/command.h"

#include <cstddef>
#include <string>
#include <vector>

// Whether `a` and `b` name one file (two names or links of it).
bool SameFile(const std::string& a, const std::string& b);

// Whether `output` is none of the files the command reads: either image, the
// table file of --table, the project file and `inputs` (the command's own). False after
// "OUTPUT: is also an image (NAME); the output needs a file of its own":
// an output's move must never replace an input.
bool OutputIsNoInput(const CommandContext& context, const std::string& output,
                     const std::vector<std::string>& inputs = {});

// OutputIsNoInput for each of a command's `outputs`, which must also be files
// apart from one another: of two outputs to one file only the last written
// would be left. False after the message.
bool OutputsAreNoInputs(const CommandContext& context, const std::vector<std::string>& outputs,
                        const std::vector<std::string>& inputs = {});

// Whether the working image, which the command writes, is none of the other
// files it reads: the reference, the table file, the project file and `inputs`.
bool WorkingIsNoInput(const CommandContext& context, const std::vector<std::string>& inputs);

// Writes `data` over `path` through a temporary file and a replacing move,
// or returns false after a message naming the file.
bool WriteOutputFile(const std::string& path, const std::string& data);
bool WriteOutputFile(const std::string& path, const void* data, size_t size);

// Writes a command's result to the file of its -o option, or to stdout.
bool EmitResult(const CommandContext& context, const std::string& text);
