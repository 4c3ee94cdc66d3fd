// Running the real tools (gettext, Python) that the translation files are
// checked against, from a test.
#pragma once

#include <string>

struct ToolRun {
    int exitCode = -1;
    std::string output; // stdout and stderr together
};

// Runs `command` through the shell and collects what it prints.
ToolRun RunTool(const std::string& command);

// Fails the calling test when `program` is not on the PATH.
void RequireProgram(const std::string& program);

std::string ReadTextFile(const std::string& path);
void WriteTextFile(const std::string& path, const std::string& text);
