/*
 * Runs shell commands for the tests and gives back their merged output and exit code, and reads
 * and writes whole files as raw bytes.
 */
#include "tests/unit/translation/run_tool.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

ToolRun RunTool(const std::string& command)
{
    ToolRun run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, got);
    // pclose waits for the shell to end, so the loop drains the pipe first; an end by signal gives
    // -1, the same as a pipe that could not be opened.
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

void RequireProgram(const std::string& program)
{
    const ToolRun run = RunTool("command -v " + program);
    ASSERT_EQ(run.exitCode, 0) << program << " is not installed (scripts/install-deps.sh installs it)";
}

std::string ReadTextFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteTextFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}
