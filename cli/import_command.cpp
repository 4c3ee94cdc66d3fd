// import: the translations of a PO or CSV file into the working image, all
// or nothing, saved as the program saves.
#include "cli/cli_io.h"
#include "cli/box_text.h"
#include "cli/import_text.h"
#include "cli/script_input.h"
#include "cli/script_messages.h"
#include "cli/shared_options.h"
#include "cli/translation_format.h"
#include "script/line_changes.h"
#include "script/relocation.h"
#include "script/translation_import.h"

#include "translation/utf8.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <cstdio>
#include <vector>

// Both word forms come from the caller: 1 gives "1 line", 0 and 3 give "0 lines" and "3 lines".
static std::string Count(size_t count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// What the box finds of the changed messages, at the file line of each
// message's first changed entry: an overflow an error (a warning with
// --allow-overflow), a row ending inside a word a warning.
static std::vector<FileProblem> BoxProblems(const std::vector<MessageFit>& fits, const std::vector<ScriptLine>& lines,
                                            const std::vector<TranslationEntry>& entries,
                                            const CommandContext& context)
{
    std::vector<FileProblem> problems;
    for (const MessageFit& fit : fits) {
        // These stand when no entry matches: the message's start as the offset and 0 as the file
        // line, which sorts before the numbered lines.
        int32_t at = fit.start, fileLine = 0;
        for (size_t i : fit.lines)
            for (const TranslationEntry& entry : entries)
                if (fileLine == 0 && entry.offset == lines[i].offset && !entry.translation.empty()) {
                    at = entry.offset;
                    fileLine = entry.fileLine;
                }
        // The last field is the warning mark. RunImport counts the problems without it as errors,
        // so --allow-overflow lets the import go on while the overflow is still listed.
        if (fit.overflows)
            problems.push_back({fileLine, OverflowText(at, fit, context.box), context.options.Has("--allow-overflow")});
        for (const WordWrap& wrap : fit.wraps)
            problems.push_back({fileLine, WrapText(at, fit, wrap), true});
    }
    return problems;
}

// The words of --pointer or --not-pointer; false with a message in `error`.
static bool WordsOf(const CommandContext& context, const char* option, std::vector<int32_t>* words, std::string* error)
{
    for (const std::string& text : context.options.GetAll(option)) {
        int32_t at = 0;
        // A word lies at a multiple of 4: 1000 is accepted, 1002 is refused. Words parsed before a
        // bad one stay in `words`, so the list must not be used after false.
        if (!ParseOffset(text, &at) || at % PointerBytes != 0) {
            *error = std::string(option) + " '" + text + "': not the offset of a word (hex, a multiple of 4)";
            return false;
        }
        words->push_back(at);
    }
    return true;
}

// Beyond a few, letters without a table entry are summed up after the
// messages of their lines: which letters, and in how many lines each.
static void ReportMissingLetters(const ImportPlan& plan)
{
    // Up to five faults are left to their own messages; the sixth brings the summary. Faults are
    // counted, not different letters: one letter missing in six places is enough. A fault whose
    // letter is 0 does not count.
    constexpr size_t AFew = 5;
    size_t faults = 0;
    for (const UnfitTranslation& unfit : plan.unfit)
        for (const TextProblem& fault : unfit.faults)
            faults += fault.letter != 0 ? 1 : 0;
    if (faults <= AFew)
        return;
    const std::vector<MissingLetter> letters = MissingLetters(plan);
    ReportProblem("import: " + Count(letters.size(), "letter", "letters") +
                  " without a table entry, with the number of lines holding each:");
    for (const MissingLetter& missing : letters) {
        std::string shown;
        // A control character is not printed raw, as it could upset the terminal; its code alone
        // is shown.
        if (!IsControlCharacter(missing.letter))
            AppendUtf8(missing.letter, shown);
        // Sixteen bytes are enough: "U+", at most eight hex digits of a 32-bit value and the
        // closing zero take eleven.
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(missing.letter));
        ReportProblem("import: " + (shown.empty() ? std::string() : shown + " ") + code + " in " +
                      Count(static_cast<size_t>(missing.lines), "line", "lines"));
    }
}

static std::string MoveSummary(const MessageMove& move, bool dryRun)
{
    // A message is named by its original offset even after earlier moves, so that it keeps one
    // name from import to import.
    std::string text = std::string("import: ") + (dryRun ? "would move" : "moved") + " the message " +
                       FormatOffset(move.original);
    // `from` differs from `original` when an earlier import has already moved the message; both
    // places are then shown.
    if (move.from != move.original)
        text += " (now at " + FormatOffset(move.from) + ")";
    // Equal `to` and `from` mean that the new text is written over the message's present place.
    text += move.to == move.from ? ", rewritten where it is" : " to " + FormatOffset(move.to);
    return text + ", " + Count(move.pointers.size(), "pointer", "pointers") + " rewritten";
}

// The working image as `plan` and `relocation` leave it, its script read there.
struct ImportResult {
    // Null until ResultOf fills it. RunImport leaves it null when the project has no box, so it
    // may be read only on the paths where a box is known.
    std::unique_ptr<RomImage> image;
    ScriptWithMessages script;
};

// Works on a copy, so `working` stays as it was read and a plan can be tried, measured and
// dropped. The steps are in the order RunImport uses for the real write; the script is read again
// afterwards because moved messages have their lines elsewhere.
static ImportResult ResultOf(const CommandContext& context, const RomImage& reference, const RomImage& working,
                             const ImportPlan& plan, const RelocationPlan& relocation)
{
    ImportResult result;
    result.image = std::make_unique<RomImage>(working);
    ApplyImport(plan, *result.image);
    ApplyRelocation(relocation, *result.image);
    result.script = ReadScript(context, reference, *result.image);
    return result;
}

// The messages whose lines the file translates, where their working text
// differs from the reference's, measured in the project's box.
static std::vector<MessageFit> FitsOf(const CommandContext& context, const RomImage& reference,
                                      const std::vector<TranslationEntry>& entries, const ImportResult& after)
{
    // Empty and fuzzy entries are left out: they give the import no text to write, so they must
    // not make a message count as translated.
    std::unordered_set<int32_t> translated;
    for (const TranslationEntry& entry : entries)
        if (!entry.translation.empty() && !entry.fuzzy)
            translated.insert(entry.offset);
    const std::vector<ScriptLine>& lines = after.script.lines;
    return MeasureChangedMessages(reference, *after.image, lines, after.script.messages.messages,
                                  context.WorkingTable(), context.box, [&](size_t i) {
                                      // Both tests are needed. A changed line that the file does
                                      // not translate is not this import's concern, and a
                                      // translated line that still reads as the reference has
                                      // nothing new to measure.
                                      return translated.count(lines[i].offset) != 0 &&
                                             LineChanged(reference, *after.image, lines[i], context.WorkingTable());
                                  });
}

// `entries` with spaces put before each word that a row of its message ends
// inside (WrapWords): a line may grow as WrapRoom says, its message moving
// when `mayMove`.
static bool WrapEntries(const CommandContext& context, const ImportResult& after, const std::vector<MessageFit>& fits,
                        bool mayMove, std::vector<TranslationEntry>& entries)
{
    const TextTable& table = context.WorkingTable();
    // Set when an entry's text was replaced. The caller plans again only then, as otherwise the
    // first plan still holds.
    bool wrapped = false;
    for (const MessageFit& fit : fits) {
        if (fit.wraps.empty())
            continue;
        // One list of units for each line of the message, in the order of `fit.lines`. The index
        // `k` below therefore means the same line in `padded`, `units` and `fit.lines`.
        std::vector<std::vector<uint16_t>> units;
        for (size_t i : fit.lines)
            units.push_back(WorkingLineUnits(*after.image, after.script.lines[i]));
        const auto padded = WrapWords(units, table, context.box, fit.referenceRows,
                                      WrapRoom(fit, after.script.lines, after.script.messages.messages, mayMove));
        // A line that got no spaces keeps its entry's text exactly as the file has it, instead of
        // being turned into units and back.
        for (size_t k = 0; k < padded.size(); ++k) {
            if (padded[k] == units[k])
                continue;
            std::vector<uint16_t> text = padded[k];
            // The units come from the image, where a short line is padded to its length. Without
            // this the padding would become part of the translation. HasSpace is asked first
            // because a table may have no space, and then there is no code to compare with.
            while (!text.empty() && table.HasSpace() && text.back() == table.SpaceCode())
                text.pop_back();
            // The spaces go into the entries, not into the image, so that the next plan checks the
            // wrapped text like any other translation. A line without a matching entry cannot take
            // spaces and keeps its text.
            for (TranslationEntry& entry : entries)
                if (entry.offset == after.script.lines[fit.lines[k]].offset && !entry.fuzzy) {
                    entry.translation = UnitsToText(table, text);
                    wrapped = true;
                }
        }
    }
    return wrapped;
}

// Checks the options, reads the inputs, plans, measures, lists the problems and only then writes.
// Until the write near the end the working image in memory is unchanged, so each earlier return
// leaves the working file as it was.
static int RunImport(const CommandContext& context)
{
    // Taken without a check of its own, so the command must be run with one file name; the two 1s
    // in ImportCommand belong to this.
    const std::string& path = context.options.positionals[0];
    TranslationFormat format;
    std::string error;
    RelocationRules rules;
    rules.relocate = context.options.Has("--relocate");
    // The calls stop at the first that fails, so `error` holds the message of that one.
    if (!ChooseFormat(context, path, &format, &error) ||
        !WordsOf(context, "--pointer", &rules.pointers, &error) ||
        !WordsOf(context, "--not-pointer", &rules.notPointers, &error) ||
        !FreeRangesOf(context, &rules.freeRanges, &error))
        return UsageError(context, error);
    // A word given to both options would be at once rewritten and left alone, so it is refused
    // before any file is read.
    for (int32_t at : rules.pointers)
        if (std::find(rules.notPointers.begin(), rules.notPointers.end(), at) != rules.notPointers.end())
            return UsageError(context, "--pointer " + FormatOffset(at) + " and --not-pointer " + FormatOffset(at) +
                                           ": the word cannot be both");
    // A move copies a message through its end unit, so --relocate cannot work without knowing the
    // end units. A plain import goes on without them.
    if (rules.relocate && !RequireEndUnits(context, "import --relocate"))
        return ExitFailure;
    if (context.options.Has("--wrap") && !context.box.Known()) {
        ReportProblem("import --wrap: the project file gives no box to wrap in (as box = { cells = 30, rows = 10 })");
        return ExitFailure;
    }
    // The save goes to the working path, so this stands before the reading and well before the
    // write.
    if (SameFile(context.workingPath, context.referencePath)) {
        ReportProblem("import: " + context.workingPath + " is the reference image, which is never written");
        return ExitFailure;
    }
    if (!WorkingIsNoInput(context, {path}))
        return ExitFailure;
    std::string text;
    if (!ReadInputFile(path, InputKind::Translation, &text))
        return ExitFailure;
    ScriptInput input;
    if (!ReadScriptInput(context, &input))
        return ExitFailure;
    const RomImage& reference = *input.reference;
    RomImage& working = *input.working;
    const ScriptWithMessages& script = input.script;

    // Problems found while reading do not stop the run here. They wait in `file.problems` and are
    // listed together with those of the plan.
    TranslationFile file = ReadTranslationFile(format, text);
    ImportPlan plan;
    RelocationPlan relocation;
    // Captures by reference, so a second call sees the entries as WrapEntries left them and
    // replaces both plans. The order counts: PlanRelocation works from the plan that PlanImport
    // has just made.
    const auto planWith = [&] {
        plan = PlanImport(reference, working, script.lines, file.entries, context.WorkingTable(), context.range,
                          file.madeFrom, context.options.Has("--take-file"));
        relocation = PlanRelocation(reference, working, script.lines, script.messages, context.endUnits, rules, plan);
    };
    // The first plan is made with the file's own text. It decides whether wrapping may be tried at
    // all.
    planWith();
    // Without a box nothing is measured, and the image is not gone through twice.
    ImportResult after;
    std::vector<MessageFit> fits;
    if (context.box.Known()) {
        after = ResultOf(context, reference, working, plan, relocation);
        // WrapEntries changes the entries in place, so the file's own text is kept for a second
        // attempt.
        fits = FitsOf(context, reference, file.entries, after);
        // A message grown by the spaces moves; where it cannot after all (a
        // lone word undecided, no free space), every line keeps its length.
        const std::vector<TranslationEntry> unwrapped = file.entries;
        // WrapEntries comes last in the condition because it changes the entries: it must not run
        // without --wrap, or on a plan that has problems already.
        if (context.options.Has("--wrap") && plan.problems.empty() &&
            WrapEntries(context, after, fits, rules.relocate, file.entries)) {
            planWith();
            // The first plan had no problems, so these come from the added spaces. The file's text
            // is put back and wrapped again with no line allowed to grow. `after` and `fits` still
            // describe the text without spaces here, which is why they are renewed only below.
            if (!plan.problems.empty() && rules.relocate) {
                file.entries = unwrapped;
                WrapEntries(context, after, fits, false, file.entries);
                planWith();
            }
            // Measured again, so that the warnings tell of the rows as they will be written and a
            // mended word is no longer listed.
            after = ResultOf(context, reference, working, plan, relocation);
            fits = FitsOf(context, reference, file.entries, after);
        }
    }
    // Faults in the options, and words that lead a message over other data, come first and end the
    // run. The translation problems are not listed beside them.
    for (const RuleProblem& problem : relocation.ruleProblems)
        ReportProblem("import: " + RuleProblemText(problem, script.messages.messages));
    for (const LedOver& led : script.messages.ledOver)
        ReportProblem("import: " + LedOverText(led, script.messages.messages));
    if (!relocation.ruleProblems.empty() || !script.messages.ledOver.empty()) {
        ReportProblem("import: " + context.workingPath + " was not changed");
        return ExitFailure;
    }
    // The file's problems and its entries' in one list, in line order, as an
    // editor walks through them.
    std::vector<FileProblem> problems;
    // The table's name goes along because the message about a missing space entry tells the user
    // which file to add it to.
    for (const ImportProblem& problem : plan.problems)
        problems.push_back(ImportProblemText(problem, context.global.Get("--table")));
    // A plan with problems is never written, so rows measured on its image would mislead. Without
    // a box `fits` is empty and this adds nothing.
    if (plan.problems.empty())
        for (FileProblem& problem : BoxProblems(fits, after.script.lines, file.entries, context))
            problems.push_back(std::move(problem));
    problems.insert(problems.end(), file.problems.begin(), file.problems.end());
    // The sort is stable, so problems of one line keep the order in which they were added: the
    // plan's, the box's, then the file reader's.
    std::stable_sort(problems.begin(), problems.end(),
                     [](const FileProblem& a, const FileProblem& b) { return a.line < b.line; });
    for (const FileProblem& problem : problems)
        ReportProblemAt(path, problem);
    // Warnings are listed above but not counted: three warnings and no error still let the import
    // write.
    const size_t errors = static_cast<size_t>(std::count_if(
        problems.begin(), problems.end(), [](const FileProblem& problem) { return !problem.warning; }));
    // Either all translations go in or none: one error is enough to keep the other entries out
    // too.
    if (errors > 0) {
        ReportProblem("import: " + Count(errors, "error", "errors") + "; " + context.workingPath +
                      " was not changed");
        ReportMissingLetters(plan);
        return ExitFailure;
    }

    // Skipped entries are named only when the import goes through, so they do not mix with a list
    // of errors.
    for (int32_t line : plan.skippedLines)
        ReportProblemAt(path, line, "skipped: fuzzy");
    const bool dryRun = context.options.Has("--dry-run");
    // With no writes and no moves the file is not saved at all, so an import that changes nothing
    // leaves it untouched.
    if (!dryRun && (!plan.writes.empty() || !relocation.moves.empty())) {
        // The same two steps in the same order as in ResultOf, so the image saved is the one whose
        // rows were measured.
        ApplyImport(plan, working);
        ApplyRelocation(relocation, working);
        // `input.workingRead` is the state noted when the image was read. If the file has changed
        // since, nothing is written and the summary below does not appear.
        if (!SaveWorkingFile("import", context.workingPath, working, input.workingRead))
            return ExitFailure;
    }
    // Lines written in place and lines of moved messages are added up: 3 writes and one moved
    // message of 4 lines give "changed 7 lines".
    size_t changed = plan.writes.size();
    for (const MessageMove& move : relocation.moves)
        changed += static_cast<size_t>(move.lines);
    // Reported after the save, so that "moved" is said only of a move that is in the file; a dry
    // run says "would move".
    for (const MessageMove& move : relocation.moves)
        ReportProblem(MoveSummary(move, dryRun));
    ReportProblem(std::string("import: ") + (dryRun ? "would change " : "changed ") +
                  Count(changed, "line", "lines") + ", " +
                  std::to_string(plan.stayed) + " stayed, " + std::to_string(plan.Skipped()) + " skipped (fuzzy)" +
                  (plan.outside > 0 ? ", " + std::to_string(plan.outside) + " outside the range, left alone" : "") +
                  (dryRun ? "; nothing written (--dry-run)" : ""));
    // Kept lines get their own message because the file's text did not go in, though the import
    // succeeded.
    if (plan.keptImage > 0)
        ReportProblem("import: " + Count(static_cast<size_t>(plan.keptImage), "line", "lines") +
                      " kept as the image has them: the image changed since " + path +
                      " was made and the file did not (--take-file writes the file's text)");
    return ExitSuccess;
}

// The option names are repeated as strings where RunImport, WordsOf and BoxProblems look them up,
// so a renamed option must be changed there too. The help text states rules that other functions
// carry out, and has to follow when they change.
const Command ImportCommand = {
    "import",
    "the translations of a PO, CSV or XLIFF file into the working image",
    "FILE.po|FILE.csv|FILE.xlf",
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
    "and the length counts codes. With a range, only the entries of lines starting\n"
    "in it are taken (the others are left alone and counted in the summary). The\n"
    "summary goes to stderr.\n"
    "A file exported by this tool records the working text of each line (a PO\n"
    "translator comment, a CSV column): a translation the file did not change then\n"
    "leaves the line alone, even where the image changed since; where both the file\n"
    "and the image changed a line, to different texts, that is an error naming the\n"
    "three texts.\n"
    "A translation longer than its line can move its whole message into free space\n"
    "(see the pointers and free commands; the end units come from --table's /HEX\n"
    "lines): without --relocate it stays an error that says whether its message can\n"
    "move, or why not. With it, the message (its lines' new texts, no padding, and its\n"
    "control units through its end unit) is written at the lowest multiple of 4 in\n"
    "free space where it fits, and every trusted pointer to one of its lines (a table\n"
    "word, or a word named with --pointer) is rewritten; the old message stays as it\n"
    "was. A message that a lone word also names waits for --pointer or --not-pointer.\n"
    "A moved message is rewritten where it is while it fits there, else moved again.\n"
    "A --free range that holds the cartridge header, the glyph sheet, a line or a\n"
    "candidate word is refused, and so is a word that leads a message over another's\n"
    "line (or any such data): nothing is written.\n"
    "With the project's box (box = { cells = 30, rows = 10 }), every message the\n"
    "import changes is laid out as the game shows it: each line starts a row, a row\n"
    "holds that many codes. A message taking more rows than the box shows (and than\n"
    "its reference takes) is an error naming its rows; a row ending inside a word is\n"
    "a warning naming the word, which --wrap mends with spaces before the word.\n",
    Options({DryRunOption,
             {"--take-file", OptionKind::Flag, nullptr,
              "where the file and the image both changed a line, write the\n"
              "file's text"},
             {"--relocate", OptionKind::Flag, nullptr, "move a message that its new text no longer fits"},
             {"--pointer", OptionKind::Value, "AT", "the lone word at AT is a pointer: rewrite it too", nullptr, true},
             {"--not-pointer", OptionKind::Value, "AT", "the word at AT (a table's too) is no pointer: leave it",
              nullptr, true},
             FreeSpaceOption,
             AllowOverflowOption,
             {"--wrap", OptionKind::Flag, nullptr,
              "put spaces before a word a row of the box ends inside, so\n"
              "that it starts its row (where the message still fits)"}},
            TranslationFormatOption, RangeOptions),
    1,
    1,
    RunImport,
};
