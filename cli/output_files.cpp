/*
 * Keeps a command from writing over a file it reads, and does the writing. The checks gather the
 * paths a command reads into one list, each with a phrase for the message, and compare an output
 * with that list by file, not by spelling alone. They have to run before the write:
 * WriteOutputFile compares nothing and replaces what its path names, while EmitResult makes the
 * check itself for -o. The checks and the writers report their own failures, so a caller only
 * turns false into an exit code.
 */
#include "cli/output_files.h"

#include "cli/cli_messages.h"
#include "cli/console_text.h"
#include "cli/input_files.h"
#include "platform/file_access.h"
#include "platform/file_replace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

bool SameFile(const std::string& a, const std::string& b)
{
    return SameFile(a.c_str(), b.c_str());
}

// The files every command reads besides its own inputs, each with what it is.
using NamedFiles = std::vector<std::pair<const char*, std::string>>;

// `workingToo` is false only for WorkingIsNoInput, where the working image is itself the output
// and would otherwise clash with its own entry in the list. The table and project files are listed
// only when the context has them.
static NamedFiles FilesRead(const CommandContext& context, const std::vector<std::string>& inputs, bool workingToo)
{
    NamedFiles read;
    for (const std::string& input : inputs)
        read.push_back({"an input", input});
    read.push_back({"an image", context.referencePath});
    if (workingToo)
        read.push_back({"an image", context.workingPath});
    if (context.global.Has("--table"))
        read.push_back({"the table file", context.global.Get("--table")});
    if (!context.projectPath.empty())
        read.push_back({"the project file", context.projectPath});
    return read;
}

// Whether `output` is none of `read`; false after the message.
static bool IsNoneOf(const std::string& output, const NamedFiles& read)
{
    for (const auto& input : read) {
        if (SameFile(output, input.second)) {
            ReportProblemAt(output, 0, std::string("is also ") + input.first + " (" + input.second +
                                           "); the output needs a file of its own");
            return false;
        }
    }
    return true;
}

bool OutputIsNoInput(const CommandContext& context, const std::string& output, const std::vector<std::string>& inputs)
{
    return IsNoneOf(output, FilesRead(context, inputs, true));
}

bool OutputsAreNoInputs(const CommandContext& context, const std::vector<std::string>& outputs,
                        const std::vector<std::string>& inputs)
{
    const NamedFiles read = FilesRead(context, inputs, true);
    for (const std::string& output : outputs) {
        // Two names of one file not there yet are one name in full.
        for (const std::string& earlier : outputs) {
            // The addresses are compared, not the text, so the inner loop ends at the output's own
            // place in the list. Each pair is looked at once, and for outputs {"a", "a"} the
            // second still meets the first and is refused.
            if (&earlier == &output)
                break;
            if (SameFile(earlier, output) || FullPathName(earlier.c_str()) == FullPathName(output.c_str())) {
                ReportProblemAt(output, 0, "is also an output (" + earlier + "); each output needs a file of its own");
                return false;
            }
        }
        if (!IsNoneOf(output, read))
            return false;
    }
    return true;
}

bool WorkingIsNoInput(const CommandContext& context, const std::vector<std::string>& inputs)
{
    return IsNoneOf(context.workingPath, FilesRead(context, inputs, false));
}

bool WriteOutputFile(const std::string& path, const std::string& data)
{
    return WriteOutputFile(path, data.data(), data.size());
}

bool WriteOutputFile(const std::string& path, const void* data, size_t size)
{
    const FileResult result = ReplaceFileContents(path.c_str(), data, size);
    if (!result.ok)
        ReportFileProblem(path, result);
    return result.ok;
}

bool EmitResult(const CommandContext& context, const std::string& text)
{
    if (context.options.Has("-o"))
        return OutputIsNoInput(context, context.options.Get("-o")) && WriteOutputFile(context.options.Get("-o"), text);
    if (!WriteText(stdout, text)) {
        ReportProblem("cannot write the result: " + std::string(std::strerror(errno)));
        return false;
    }
    return true;
}
