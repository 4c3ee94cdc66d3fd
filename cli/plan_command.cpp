// plan: the texts to give the codes a translation can spare (the letters it
// lacks, then letter groups that make overlong lines fit), as table lines,
// with the translations that still do not fit; its claims are an import's
// own, checked through the planned table.
#include "cli/code_uses_input.h"
#include "cli/import_text.h"
#include "cli/shared_options.h"
#include "png/png_codec.h"
#include "script/code_glyphs.h"
#include "script/translation_import.h"
#include "translation/table_file.h"
#include "view/font_sheet.h"
#include "view/glyph_compose.h"

#include <algorithm>
#include <cstdio>
#include <set>

static std::string Hex2(uint16_t code)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(code));
    return text;
}

// The codes of a --codes list: two-digit hex codes and ranges of them
// ("50,51,56-5C"), in increasing order, each once; false with a message.
static bool ParseCodeList(const std::string& list, std::vector<uint16_t>* codes, std::string* error)
{
    std::set<uint16_t> taken;
    auto parseCode = [&](const std::string& text, uint16_t* code) {
        if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
            *error = "--codes: '" + text + "' is not a code (one or two hex digits, 00 to 5C)";
            return false;
        }
        const unsigned value = static_cast<unsigned>(std::stoul(text, nullptr, 16));
        if (value >= static_cast<unsigned>(CharTableSize)) {
            *error = "--codes: " + text + " is not a character code (00 to 5C)";
            return false;
        }
        *code = static_cast<uint16_t>(value);
        return true;
    };
    size_t at = 0;
    while (true) {
        const size_t comma = std::min(list.find(',', at), list.size());
        const std::string item = list.substr(at, comma - at);
        const size_t dash = item.find('-');
        uint16_t first = 0, last = 0;
        if (!parseCode(item.substr(0, dash), &first) ||
            !parseCode(dash == std::string::npos ? item : item.substr(dash + 1), &last))
            return false;
        if (last < first) {
            *error = "--codes: the range " + item + " ends before it starts";
            return false;
        }
        for (uint16_t code = first; code <= last; ++code)
            taken.insert(code);
        if (comma == list.size())
            break;
        at = comma + 1;
    }
    codes->assign(taken.begin(), taken.end());
    return true;
}

// The working image's glyph sheet with each planned code drawn from the
// font's glyphs, letters first (a group may be made of a planned letter).
static bool WriteDrawnSheet(const std::string& path, const RomImage& working, const CodePlan& plan,
                            const TextTable& kept)
{
    IndexedPicture sheet = FontSheetPicture(working);
    for (const PlannedCode& planned : plan.codes)
        PutSheetGlyph(sheet, planned.code, MakeGlyph(sheet, GlyphRecipeFor(planned.text, kept, plan.table)));
    std::vector<uint8_t> png;
    std::string error;
    if (!EncodeIndexedPng(sheet, &png, &error)) {
        ReportProblemAt(path, 0, error);
        return false;
    }
    return WriteOutputFile(path, png.data(), png.size());
}

static int RunPlan(const CommandContext& context)
{
    const std::string& path = context.options.positionals[0];
    std::vector<uint16_t> asked;
    std::string error;
    if (context.options.Has("--codes") && !ParseCodeList(context.options.Get("--codes"), &asked, &error))
        return UsageError(context, error);
    const std::string drawPath = context.options.Get("--draw");
    std::vector<std::string> outputs;
    for (const char* option : {"-o", "--draw"})
        if (context.options.Has(option))
            outputs.push_back(context.options.Get(option));
    if (!OutputsAreNoInputs(context, outputs, {path}))
        return ExitFailure;
    CodeUsesInput input;
    if (const int status = ReadCodeUsesInput(context, path, &input); status != ExitSuccess)
        return status;
    const TextTable& workingTable = context.WorkingTable();

    // A code the lines still show keeps its glyph: redrawn, it would change
    // what they show, so it is refused, not planned over.
    std::vector<uint16_t> codes = SpareCodes(input.uses, workingTable);
    if (context.options.Has("--codes")) {
        size_t used = 0;
        for (uint16_t code : asked) {
            if (std::find(codes.begin(), codes.end(), code) != codes.end())
                continue;
            const std::string* text = workingTable.TextOf(code);
            ReportProblem("plan: code " + Hex2(code) + (text ? " (\"" + *text + "\")" : "") + " is shown " +
                          CountOf(static_cast<size_t>(input.uses[code]), "time", "times") +
                          (code == workingTable.SpaceCode() ? " and pads every shorter line" : "") +
                          "; only codes nothing uses can be redrawn (see kestovar-cli codes)");
            ++used;
        }
        if (used > 0)
            return ExitFailure;
        codes = asked;
    }

    // The file as import takes it through the table without those codes'
    // entries: any problem but a length or a missing letter is one the plan
    // cannot help with (a file of other images), so it stops there.
    const TextTable kept = WithoutCodes(workingTable, codes);
    const std::vector<TranslationEntry>& entries = input.file.entries;
    const ImportPlan before =
        PlanImport(*input.reference, *input.working, input.lines, entries, kept, input.range);
    std::set<int32_t> unfitLines;
    std::vector<PlanItem> items;
    for (const UnfitTranslation& unfit : before.unfit) {
        unfitLines.insert(entries[unfit.entry].fileLine);
        items.push_back({entries[unfit.entry].translation, unfit.length});
    }
    size_t others = 0;
    for (const ImportProblem& problem : before.problems)
        if (unfitLines.count(problem.fileLine) == 0) {
            ReportProblemAt(path, ImportProblemText(problem, "the table"));
            ++others;
        }
    if (others > 0) {
        ReportProblem("plan: " + CountOf(others, "error", "errors") + " that no table can mend; nothing planned");
        return ExitFailure;
    }

    const CodePlan plan = PlanCodes(items, kept, codes);
    // What the plan claims is what import then finds.
    const ImportPlan after =
        PlanImport(*input.reference, *input.working, input.lines, entries, plan.table, input.range);

    std::string out;
    for (const PlannedCode& planned : plan.codes)
        out += TableFileEntry(planned.code, planned.text) + "\n";
    for (const UnfitTranslation& unfit : after.unfit) {
        out += FormatOffset(unfit.offset) + "  ";
        if (unfit.over > 0)
            out += "over by " + CountOf(static_cast<size_t>(unfit.over), "code", "codes");
        if (!unfit.faults.empty())
            out += std::string(unfit.over > 0 ? "; " : "") +
                   CountOf(unfit.faults.size(), "character", "characters") + " without an entry";
        out += "\n";
    }
    if (!EmitResult(context, out))
        return ExitFailure;
    if (context.options.Has("--draw") && !WriteDrawnSheet(drawPath, *input.working, plan, kept))
        return ExitFailure;

    std::string letters, groups;
    size_t letterCount = 0;
    for (const PlannedCode& planned : plan.codes) {
        (planned.letter ? letters : groups) += " " + planned.text;
        letterCount += planned.letter;
    }
    std::string summary = "plan: " + CountOf(letterCount, "letter without an entry", "letters without entries") +
                          (letters.empty() ? "" : ":" + letters) + "; " +
                          CountOf(plan.codes.size() - letterCount, "letter group", "letter groups") +
                          (groups.empty() ? "" : ":" + groups) + "; " + std::to_string(plan.codes.size()) + " of " +
                          CountOf(codes.size(), "code", "codes") + " used";
    ReportProblem(summary);
    if (!plan.lettersLeft.empty()) {
        std::string left;
        for (const std::string& letter : plan.lettersLeft)
            left += " " + letter;
        ReportProblem("plan: no code left for " + CountOf(plan.lettersLeft.size(), "letter", "letters") + ":" + left);
    }
    ReportProblem("plan: " + CountOf(after.unfit.size(), "translation", "translations") + " still do not fit, of " +
                  std::to_string(before.unfit.size()) + " without the plan" +
                  (context.options.Has("--draw") ? "; glyphs drawn in " + drawPath : ""));
    return ExitSuccess;
}

const Command PlanCommand = {
    "plan",
    "the letters and letter groups to give the spare codes, so more lines fit",
    "FILE.po|FILE.csv",
    "Chooses texts for the codes a translation may redefine (--codes, default the\n"
    "spare ones that 'codes' lists): first the letters the translation needs that\n"
    "have no entry in the working table, most needed first; then letter groups (two\n"
    "to four letters, a trailing space allowed) so that as few translations as\n"
    "possible stay longer than their line, then as few codes as possible. Prints\n"
    "the table lines to put in place of those codes' entries (HEX=TEXT), then each\n"
    "translation that still does not fit (OFFSET  over by N codes), as an import\n"
    "through the table with those lines finds it; a summary on stderr. The same\n"
    "input gives the same output. Groups are chosen one at a time, each the one that\n"
    "makes the most overlong lines fit (then saves the most codes in them, then the\n"
    "shorter, then the first in byte order), and a group the others make needless is\n"
    "dropped: a good plan, not always the best one. A code the lines still show\n"
    "(its uses counted as 'codes' counts them) is refused, as is a file with\n"
    "problems no table mends (entries of other images). With a range, uses are\n"
    "counted and entries planned for the lines starting in it (as 'codes' and\n"
    "'import' take them).\n",
    Options({{"--codes", OptionKind::Value, "LIST", "the codes to redefine: hex codes and ranges, 50,51,56-5C"},
             {"--draw", OptionKind::Value, "FILE.png",
              "also write the working image's glyph sheet (as font export)\n"
              "with each planned code drawn from the font's own letters: a\n"
              "group as its letters narrowed side by side, a letter as its\n"
              "base letter with an accent another letter carries; touch it\n"
              "up, then font import it"}},
            TranslationFormatOption, RangeOptions, OutputOption),
    1,
    1,
    RunPlan,
};
