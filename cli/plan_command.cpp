// plan: the texts to give the codes a translation can spare (the letters it
// lacks, then letter groups that make overlong lines fit), as table lines,
// with the translations that still do not fit; its claims are an import's
// own, checked through the planned table.
#include "cli/code_uses_input.h"
#include "cli/import_text.h"
#include "cli/shared_options.h"
#include "png/png_codec.h"
#include "script/code_glyphs.h"
#include "script/relocation.h"
#include "script/translation_import.h"
#include "translation/table_file.h"
#include "view/font_sheet.h"
#include "view/glyph_compose.h"

#include <algorithm>
#include <cstdio>
#include <set>

// Pads to two digits, so code 5 prints as 05, the form the --codes messages and ranges use.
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
    // The set does the sorting and drops the duplicates: "51,50-52" gives 50, 51, 52.
    std::set<uint16_t> taken;
    auto parseCode = [&](const std::string& text, uint16_t* code) {
        // Checking length and digits first means stoul cannot throw and cannot meet a sign or a 0x
        // prefix, both of which it would accept. Two digits still reach FF, so the table's size is
        // checked apart.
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
        // At the last item find returns npos, which min turns into the list's length, and that
        // ends the loop. In "50,56-5C" the first comma is at 2, giving "50"; the next search from
        // 3 finds none, so the end is 8 and the item "56-5C". An empty list or a comma at the end
        // gives an empty item, which parseCode refuses.
        const size_t comma = std::min(list.find(',', at), list.size());
        const std::string item = list.substr(at, comma - at);
        const size_t dash = item.find('-');
        uint16_t first = 0, last = 0;
        // A single code is handled as a range of one. Without a dash, substr(0, npos) is the whole
        // item and serves as both ends; "50-" leaves the second end empty and is refused.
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
    // `codes` is written only here, so a refused list leaves it as the caller had it.
    codes->assign(taken.begin(), taken.end());
    return true;
}

// What --draw made of the planned codes: the texts it left empty, and the
// letters it drew as their base letter alone (no glyph shows the mark).
struct DrawnSheet {
    std::vector<std::string> notDrawn;
    std::vector<std::string> withoutMark;
};

// The working image's glyph sheet with each planned code drawn from the
// font's glyphs: letters from the sheet as it was (a mark may be taken from
// a glyph the plan redraws), then groups from the sheet with the planned
// letters in it. A group holding a letter that could not be drawn is left
// empty too.
static bool WriteDrawnSheet(const std::string& path, const RomImage& working, const CodePlan& plan,
                            const TextTable& workingTable, DrawnSheet* drawn)
{
    const IndexedPicture original = FontSheetPicture(working);
    IndexedPicture sheet = original;
    // The codes left empty so far, which later groups are checked against. The loop takes
    // plan.codes in order and a group is put together from the sheet as it stands, so the letters
    // have to come before the groups that use them.
    std::set<int32_t> blank;
    for (const PlannedCode& planned : plan.codes) {
        const GlyphRecipe recipe = GlyphRecipeFor(planned.text, workingTable, plan.table);
        // This counts for groups only. A single letter is drawn from the original sheet, where a
        // code blanked in this loop still has its old glyph.
        const bool fromBlank = std::any_of(recipe.codes.begin(), recipe.codes.end(),
                                           [&](int32_t code) { return blank.count(code) != 0; });
        if (recipe.kind == GlyphRecipe::Kind::Blank || (recipe.kind == GlyphRecipe::Kind::Group && fromBlank)) {
            blank.insert(planned.code);
            drawn->notDrawn.push_back(planned.text);
            // The cell is cleared, not skipped: the sheet began as a copy of the working image's,
            // so the code's old glyph would otherwise stand there under its new text.
            PutSheetGlyph(sheet, planned.code, GlyphPixels{});
            continue;
        }
        if (recipe.kind == GlyphRecipe::Kind::Copy)
            drawn->withoutMark.push_back(planned.text);
        PutSheetGlyph(sheet, planned.code, MakeGlyph(planned.letter ? original : sheet, recipe));
    }
    std::vector<uint8_t> png;
    std::string error;
    if (!EncodeIndexedPng(sheet, &png, &error)) {
        ReportProblemAt(path, 0, error);
        return false;
    }
    return WriteOutputFile(path, png.data(), png.size());
}

// The messages of `before`'s overlong lines that relocation could move into
// free space, by their first line: what an import --relocate would do.
static std::set<int32_t> MovableMessages(const CommandContext& context, const CodeUsesInput& input,
                                         const ImportPlan& before)
{
    // The relocation is tried on a copy, so that `before`, whose unfit lines and problems RunPlan
    // goes on to read, stays as the import planned it. Nothing is moved; only the list of moves is
    // used.
    ImportPlan trial = before;
    RelocationRules rules;
    rules.relocate = true;
    const RelocationPlan relocation = PlanRelocation(*input.reference, *input.working, input.lines, input.messages,
                                                     context.endUnits, rules, trial);
    std::set<int32_t> movable;
    for (const MessageMove& move : relocation.moves)
        movable.insert(move.original);
    return movable;
}

// "0094460 0094480 ... and 12 more": the first lines of a list, then how many are left.
static std::string FirstOffsets(const std::vector<int32_t>& offsets, size_t shown)
{
    // Each offset brings its own leading space, so the caller's text can end in a colon. With 11
    // offsets and `shown` at 8, eight are listed, then " and 3 more"; a list of 8 or fewer gets no
    // such ending.
    std::string text;
    for (size_t i = 0; i < offsets.size() && i < shown; ++i)
        text += " " + FormatOffset(offsets[i]);
    if (offsets.size() > shown)
        text += " and " + std::to_string(offsets.size() - shown) + " more";
    return text;
}

// --longest N: the most letters a group may hold.
static bool ParseLongest(const std::string& text, size_t* longest, std::string* error)
{
    // One character is all a valid value needs, so there is no number to parse and nothing to
    // overflow. "10" and "02" are refused by their length.
    if (text.size() != 1 || text[0] < '2' || text[0] > '8') {
        *error = "--longest: '" + text + "' is not a number of letters from 2 to 8";
        return false;
    }
    *longest = static_cast<size_t>(text[0] - '0');
    return true;
}

// Plans in two passes of the same import. The first, through the table without the codes to be
// redefined, finds the translations that do not fit; PlanCodes chooses texts for them; the second,
// through the planned table, finds what is still too long, and that is what gets printed. Table
// lines and unfit lines go to the result, everything else to messages. Translations that still do
// not fit are not a failure: the exit code stays ExitSuccess.
static int RunPlan(const CommandContext& context)
{
    const std::string& path = context.options.positionals[0];
    std::vector<uint16_t> asked;
    std::string error;
    if (context.options.Has("--codes") && !ParseCodeList(context.options.Get("--codes"), &asked, &error))
        return UsageError(context, error);
    size_t longest = DefaultLongestGroup;
    if (context.options.Has("--longest") && !ParseLongest(context.options.Get("--longest"), &longest, &error))
        return UsageError(context, error);
    const std::string drawPath = context.options.Get("--draw");
    std::vector<std::string> outputs;
    // -o and --draw are checked together and before the planning, so that naming one file for both
    // is refused. EmitResult's later check looks at -o alone and would not see the clash.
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
    // Codes asked for have to be among the spare ones. The loop goes on after a refusal, so one
    // run names all the codes in the way, and only then does the command stop. A code without an
    // entry in the table has no text to quote, hence the null test.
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
        // From here `codes` is what the user asked for, by now known to be a subset of the spare
        // codes; the "of N codes used" in the summary counts against it.
        codes = asked;
    }

    // The file as import takes it through the table without those codes'
    // entries: any problem but a length or a missing letter is one the plan
    // cannot help with (a file of other images), so it stops there.
    const TextTable kept = WithoutCodes(workingTable, codes);
    const std::vector<TranslationEntry>& entries = input.file.entries;
    const ImportPlan before =
        PlanImport(*input.reference, *input.working, input.lines, entries, kept, input.range);
    // Without --in-place, a line whose message can move is left to relocation.
    const std::set<int32_t> movable =
        context.options.Has("--in-place") ? std::set<int32_t>() : MovableMessages(context, input, before);
    // Relocation moves whole messages, so a line is looked up by the start of the message holding
    // it, the same value MovableMessages collected. A line that lies in no message counts as one
    // that cannot move.
    auto canMove = [&](int32_t offset) {
        const Message* message = MessageHolding(input.messages.messages, offset);
        return message != nullptr && movable.count(message->start) != 0;
    };
    // The file lines whose trouble is length or a missing letter. Problems at these lines are what
    // the plan is there to solve and are passed over below; one at any other line is reported and
    // counted, and a single one is enough to stop before anything is planned.
    std::set<int32_t> unfitLines;
    std::vector<PlanItem> items;
    size_t movableItems = 0;
    for (const UnfitTranslation& unfit : before.unfit) {
        unfitLines.insert(entries[unfit.entry].fileLine);
        // Lines that can move are handed to PlanCodes as well, marked and not left out. The mark
        // is a bool, so adding it to `movableItems` counts one or nothing.
        items.push_back({entries[unfit.entry].translation, unfit.length, canMove(unfit.offset)});
        movableItems += items.back().movable;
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

    const CodePlan plan = PlanCodes(items, kept, codes, longest);
    // What the plan claims is what import then finds.
    const ImportPlan after =
        PlanImport(*input.reference, *input.working, input.lines, entries, plan.table, input.range);

    std::string out;
    // The table lines come first, in the plan's order, then the translations that still do not
    // fit.
    for (const PlannedCode& planned : plan.codes)
        out += TableFileEntry(planned.code, planned.text) + "\n";
    size_t stillFixed = 0;
    for (const UnfitTranslation& unfit : after.unfit) {
        // Whether a line moves is still judged by the first pass's relocation; it is not tried
        // again with the planned table. `stillFixed` counts the lines left over that have no such
        // way out.
        const bool moves = canMove(unfit.offset);
        stillFixed += !moves;
        out += FormatOffset(unfit.offset) + "  ";
        if (unfit.over > 0)
            out += "over by " + CountOf(static_cast<size_t>(unfit.over), "code", "codes");
        if (!unfit.faults.empty())
            out += std::string(unfit.over > 0 ? "; " : "") +
                   CountOf(unfit.faults.size(), "character", "characters") + " without an entry";
        // Moving gives a message room but no missing letters, so it is mentioned only for a line
        // that is too long.
        if (moves && unfit.over > 0)
            out += "; its message can move";
        out += "\n";
    }
    // The result goes out before the sheet is drawn, so a failure in --draw still leaves the table
    // lines written, although the command then exits with ExitFailure.
    if (!EmitResult(context, out))
        return ExitFailure;
    DrawnSheet drawn;
    if (context.options.Has("--draw") && !WriteDrawnSheet(drawPath, *input.working, plan, workingTable, &drawn))
        return ExitFailure;

    std::string letters, groups;
    size_t letterCount = 0;
    // Sorts the planned texts into two lists for the summary, each text with a leading space. Two
    // letters and one group on 5 codes read as 2 letters with their list, 1 letter group with its
    // own, then "3 of 5 codes used".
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
    // Both figures come from the first pass: with 10 overlong translations of which 4 can move, 4
    // are left to relocation and groups were chosen for 6.
    if (movableItems > 0)
        ReportProblem("plan: " + CountOf(movableItems, "overlong line", "overlong lines") +
                      " left to import --relocate (their messages can move); groups chosen for the " +
                      std::to_string(items.size() - movableItems) + " that cannot (--in-place: for all)");
    ReportProblem("plan: " + CountOf(after.unfit.size(), "translation", "translations") + " still do not fit, of " +
                  std::to_string(before.unfit.size()) + " without the plan" +
                  (movableItems > 0 ? "; " + std::to_string(stillFixed) + " of them where they cannot move" : ""));
    // These lines keep the text the images have, so the codes in it could not be spared. Naming up
    // to eight of them shows the user where translating more may free codes.
    const std::vector<int32_t> notTranslated = LinesNotTranslated(input.translatable, entries);
    if (!notTranslated.empty())
        ReportProblem("plan: " + CountOf(notTranslated.size(), "line", "lines") + " of the script not translated in " +
                      path + ", their codes kept:" + FirstOffsets(notTranslated, 8));
    if (context.options.Has("--draw")) {
        std::string draw = "plan: glyphs drawn in " + drawPath;
        if (!drawn.withoutMark.empty()) {
            draw += "; without their mark (no glyph shows it):";
            for (const std::string& text : drawn.withoutMark)
                draw += " " + text;
        }
        if (!drawn.notDrawn.empty()) {
            draw += "; not drawn:";
            for (const std::string& text : drawn.notDrawn)
                draw += " " + text;
            draw += " \u2014 draw these cells yourself";
        }
        ReportProblem(draw);
    }
    return ExitSuccess;
}

// The help repeats limits that the code enforces elsewhere: 2 to 8 letters in ParseLongest, the
// form of the code list in ParseCodeList. A change to one has to be made in both places.
const Command PlanCommand = {
    "plan",
    "the letters and letter groups to give the spare codes, so more lines fit",
    "FILE.po|FILE.csv",
    "Chooses texts for the codes a translation may redefine (--codes, default the\n"
    "spare ones that 'codes' lists): first the letters the translation needs that\n"
    "have no entry in the working table, most needed first; then letter groups of\n"
    "two letters (--longest: up to N; never a space, a digit or a mark, which would\n"
    "vanish inside one cell) so that as few translations as possible stay longer\n"
    "than their line, then as few codes as possible. Prints the table lines to put\n"
    "in place of those codes' entries (HEX=TEXT), then each translation that still\n"
    "does not fit (OFFSET  over by N codes), as an import through the table with\n"
    "those lines finds it; a summary on stderr. The same input gives the same\n"
    "output. Groups are chosen one at a time, each the one that makes the most\n"
    "overlong lines fit (then saves the most codes in them, then the shorter, then\n"
    "the first in byte order), and a group the others make needless is dropped: a\n"
    "good plan, not always the best one. With end units (--table's /HEX lines), a\n"
    "line whose message import --relocate could move is left to it and groups are\n"
    "chosen for the lines that cannot move (--in-place: as if none could). A code\n"
    "any line of the script shows (the project's script ranges, else the range;\n"
    "both images' text for a line the file does not translate) is refused, as is a\n"
    "file with problems no table mends (entries of other images); the summary\n"
    "names the script's lines the file does not translate.\n",
    Options({{"--codes", OptionKind::Value, "LIST", "the codes to redefine: hex codes and ranges, 50,51,56-5C"},
             {"--draw", OptionKind::Value, "FILE.png",
              "also write the working image's glyph sheet (as font export)\n"
              "with each planned code drawn from the font's own letters: a\n"
              "group as its letters side by side, a letter as its base\n"
              "letter with the mark another glyph carries; touch it\n"
              "up, then font import it; names what it could not draw"},
             {"--longest", OptionKind::Value, "N", "groups of up to N letters (2 to 8; default 2)"},
             {"--in-place", OptionKind::Flag, nullptr,
              "plan for every overlong line, as if no message could move"}},
            TranslationFormatOption, RangeOptions, OutputOption),
    1,
    1,
    RunPlan,
};
