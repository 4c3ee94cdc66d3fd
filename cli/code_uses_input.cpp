/*
 * Gathers what a count of code uses is made from and stops at the first step that fails, with that
 * step's exit status. The translation file is read and must be free of problems before the images
 * are loaded. The script is then read from both images, its lines are narrowed and filtered to
 * translatable ones, and their uses are counted with the file's entries. On failure the input
 * stays partly filled, so callers must check the status first.
 */
#include "cli/code_uses_input.h"

#include "cli/script_messages.h"
#include "cli/translation_format.h"
#include "script/translatable_lines.h"

int ReadCodeUsesInput(const CommandContext& context, const std::string& path, CodeUsesInput* input)
{
    std::string text, error;
    input->range = context.range;
    if (!path.empty()) {
        TranslationFormat format;
        if (!ChooseFormat(context, path, &format, &error))
            return UsageError(context, error);
        if (!ReadInputFile(path, InputKind::Translation, &text))
            return ExitFailure;
        input->file = ReadTranslationFile(format, text);
        for (const FileProblem& problem : input->file.problems)
            ReportProblemAt(path, problem);
        if (!input->file.problems.empty()) {
            ReportProblem(std::string(context.command->name) + ": " +
                          CountOf(input->file.problems.size(), "error", "errors") + " in " + path);
            return ExitFailure;
        }
    }
    if (!LoadBothImages(context, &input->reference, &input->working))
        return ExitFailure;
    ScriptWithMessages script = ReadScript(context, *input->reference, *input->working);
    input->lines = std::move(script.lines);
    input->messages = std::move(script.messages);
    // The whole script keeps its codes, whatever part of it the file holds.
    std::vector<ScriptLine> counted;
    // The flag decides, not whether lines match: script ranges that hold no line give an empty
    // count, never a fall back to the range.
    if (context.hasScript) {
        for (const ScriptLine& line : input->lines)
            for (const ByteSpan& range : context.script)
                if (range.Holds(line.offset)) {
                    // The break keeps a line in overlapping ranges from being counted twice.
                    counted.push_back(line);
                    break;
                }
    } else {
        counted = LinesInRange(input->lines, input->range);
    }
    input->translatable = TranslatableLines(*input->reference, counted);
    input->uses = CountCodeUses(*input->reference, *input->working, input->translatable, input->file.entries,
                                context.WorkingTable());
    return ExitSuccess;
}

std::string CountOf(size_t count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}
