// import: the translations of a PO or CSV file into the working image, all
// or nothing, saved as the program saves.
#include "cli/cli_io.h"
#include "cli/translation_format.h"
#include "script/translation_import.h"
#include "translation/csv_file.h"
#include "translation/po_file.h"

#include <algorithm>
#include <vector>

static std::string Count(size_t count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

static int RunImport(const CommandContext& context)
{
    const std::string& path = context.options.positionals[0];
    TranslationFormat format;
    ScriptRange range;
    std::string error;
    if (!ChooseFormat(context, path, &format, &error) || !ResolveRange(context, &range, &error))
        return UsageError(context, error);
    if (SameFile(context.workingPath, context.referencePath)) {
        ReportProblem("import: " + context.workingPath + " is the reference image, which is never written");
        return ExitFailure;
    }
    std::string text;
    if (!ReadInputFile(path, InputKind::Translation, &text))
        return ExitFailure;
    ImageHandle reference, working;
    FileState workingRead;
    if (!LoadBothImages(context, &reference, &working, &workingRead))
        return ExitFailure;

    const TranslationFile file = format == TranslationFormat::Po ? ReadPo(text) : ReadCsv(text);
    const ImportPlan plan =
        PlanImport(*reference, *working, ScriptLines(*reference), file.entries, context.WorkingTable(), range,
                   file.madeFrom, context.options.Has("--take-file"), context.global.Get("--table"));
    // The file's problems and its entries' in one list, in line order, as an
    // editor walks through them.
    std::vector<FileProblem> problems = plan.problems;
    problems.insert(problems.end(), file.problems.begin(), file.problems.end());
    std::stable_sort(problems.begin(), problems.end(),
                     [](const FileProblem& a, const FileProblem& b) { return a.line < b.line; });
    for (const FileProblem& problem : problems)
        ReportProblemAt(path, problem);
    const size_t errors = problems.size();
    if (errors > 0) {
        ReportProblem("import: " + Count(errors, "error", "errors") + "; " + context.workingPath +
                      " was not changed");
        return ExitFailure;
    }

    for (int32_t line : plan.skippedLines)
        ReportProblemAt(path, line, "skipped: fuzzy");
    const bool dryRun = context.options.Has("--dry-run");
    if (!dryRun && !plan.writes.empty()) {
        ApplyImport(plan, *working);
        if (!SaveWorkingFile("import", context.workingPath, *working, workingRead))
            return ExitFailure;
    }
    ReportProblem(std::string("import: ") + (dryRun ? "would change " : "changed ") +
                  Count(plan.writes.size(), "line", "lines") + ", " +
                  std::to_string(plan.stayed) + " stayed, " + std::to_string(plan.Skipped()) + " skipped (fuzzy)" +
                  (plan.outside > 0 ? ", " + std::to_string(plan.outside) + " outside the range, left alone" : "") +
                  (dryRun ? "; nothing written (--dry-run)" : ""));
    return ExitSuccess;
}

const Command ImportCommand = {
    "import",
    "the translations of a PO or CSV file into the working image",
    "import FILE.po|FILE.csv [--dry-run] [--take-file] [--format po|csv] [--from OFFSET] [--to OFFSET]",
    "Writes each entry's translation into the working image at its offset and saves\n"
    "the working file as the program does (temporary file, replacing move, bytes\n"
    "beyond 8 MiB kept). Every entry is checked first, and any error leaves the\n"
    "working file as it was; every error is listed as FILE:LINE: message, in line\n"
    "order, at the line where the translation starts. When another program changes\n"
    "the working file while the import runs, nothing is written. An entry whose\n"
    "offset is not a line of the reference image, or whose reference text is not the\n"
    "image's, is an error (the file was made from other images); so is a translation\n"
    "longer than its line or a character with no table entry (each is listed). A\n"
    "shorter translation is padded with spaces; an empty one, or one that reads as\n"
    "the working line does (trailing spaces aside), leaves the line as it is; a fuzzy\n"
    "PO entry is skipped and named (FILE:LINE: skipped: fuzzy). Translations are put\n"
    "in Unicode NFC first (an e and a combining accent is é). <XXXX> writes the unit\n"
    "XXXX (hex). With --table the text is written in the fewest codes of the table\n"
    "and the length counts codes. The summary goes to stderr.\n"
    "A file exported by this tool records the working text of each line (a PO\n"
    "translator comment, a CSV column): a translation the file did not change then\n"
    "leaves the line alone, even where the image changed since; where both the file\n"
    "and the image changed a line, to different texts, that is an error naming the\n"
    "three texts.\n\n"
    "  --dry-run        check and report, write nothing\n"
    "  --take-file      where the file and the image both changed a line, write the\n"
    "                   file's text\n"
    "  --format FORMAT  po or csv (default: from the extension)\n"
    "  --from OFFSET    take only entries of lines starting at or after OFFSET\n"
    "  --to OFFSET      take only entries of lines starting before OFFSET\n"
    "                   (the others are left alone and counted in the summary)\n",
    {{"--dry-run", OptionKind::Flag}, {"--take-file", OptionKind::Flag}, {"--format", OptionKind::Value},
     {"--from", OptionKind::Offset},
     {"--to", OptionKind::Offset}},
    1,
    1,
    RunImport,
};
