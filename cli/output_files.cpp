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

bool OutputIsNoInput(const CommandContext& context, const std::string& output, const std::vector<std::string>& inputs)
{
    std::vector<std::pair<const char*, std::string>> read;
    for (const std::string& input : inputs)
        read.push_back({"an input", input});
    read.push_back({"an image", context.referencePath});
    read.push_back({"an image", context.workingPath});
    if (context.global.Has("--table"))
        read.push_back({"the table file", context.global.Get("--table")});
    for (const auto& input : read) {
        if (SameFile(output, input.second)) {
            ReportProblemAt(output, 0, std::string("is also ") + input.first + " (" + input.second +
                                           "); the output needs a file of its own");
            return false;
        }
    }
    return true;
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
