#include "cli/code_uses_input.h"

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
    input->lines = ScriptLines(*input->reference);
    input->translatable = TranslatableLines(*input->reference, ScriptLines(*input->reference, input->range));
    input->uses = CountCodeUses(*input->working, input->translatable, input->file.entries, context.WorkingTable());
    return ExitSuccess;
}

std::string CountOf(size_t count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}
