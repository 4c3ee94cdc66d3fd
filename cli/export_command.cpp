// export: every line with something to translate as a PO or CSV translation
// file, or as a PO template (.pot) for the gettext tools.
#include "cli/cli_io.h"
#include "cli/import_text.h"
#include "cli/shared_options.h"
#include "cli/project_settings.h"
#include "cli/table_hint.h"
#include "cli/script_input.h"
#include "script/relocation.h"
#include "cli/translation_format.h"
#include "script/translation_export.h"
#include "translation/csv_file.h"
#include "translation/po_file.h"
#include "translation/xliff_file.h"
#include "script/translatable_lines.h"

#include <cstdlib>
#include <ctime>

// The template's creation date in UTC, as the gettext tools write it; from
// SOURCE_DATE_EPOCH when set, so that a build can make the same file again.
static std::string CreationDate()
{
    // The clock's time stands unless the variable replaces it below.
    std::time_t now = std::time(nullptr);
    // strtoll reads leading decimal digits and gives 0 when there are none, so a value of 86400 is
    // written as 1970-01-02 00:00+0000 and a value without a number as the first minute of 1970.
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"))
        now = static_cast<std::time_t>(std::strtoll(epoch, nullptr, 10));
    const std::tm* utc = std::gmtime(&now);
    // Starts empty because gmtime returns null for a time it cannot express; the date is then an
    // empty string. A four-digit year takes 21 characters, well inside the buffer.
    char text[32] = "";
    if (utc != nullptr)
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M+0000", utc);
    return text;
}

// Options and the output path are checked before any image is read, and the whole text is built in
// memory before the one write at the end, so an earlier failure leaves FILE as it was.
static int RunExport(const CommandContext& context)
{
    const std::string& path = context.options.positionals[0];
    TranslationFormat format;
    std::string error;
    if (!ChooseFormat(context, path, &format, &error))
        return UsageError(context, error);
    // A template is still of format Po; only the name or option tells it apart. That is why the
    // writers below are chosen by asTemplate first.
    const bool asTemplate = format == TranslationFormat::Po && NamesTemplate(context, path);
    // A language that comes from the project's settings is let through and goes unused, as
    // WritePoTemplate takes none; only one given with the command itself is refused.
    if (asTemplate && context.options.Has("--language") && !context.FromProject("--language"))
        return UsageError(context, "a template (.pot) has no language; give --language to a .po file");
    if (!OutputIsNoInput(context, path))
        return ExitFailure;
    ScriptInput input;
    if (!ReadScriptInput(context, &input))
        return ExitFailure;
    const RomImage& reference = *input.reference;
    const RomImage& working = *input.working;
    const ScriptWithMessages& script = input.script;

    HintMissingTable(context, reference, working);
    // A copy, since the filter below replaces it while the pointer scan and the notes still need
    // script.lines unfiltered.
    std::vector<ScriptLine> lines = input.lines;
    if (!context.options.Has("--all"))
        lines = TranslatableLines(reference, lines);
    std::vector<TranslationEntry> entries = ExportEntries(reference, working, lines, context.WorkingTable());
    if (!context.endUnits.empty()) {
        // Scanned once for all entries, with the targets taken from the whole script and not just
        // from the lines being exported.
        const std::vector<PointerCandidate> pointers = ScanPointers(working, TargetsOf(script.lines, true));
        // One entry per line with characters, in line order.
        size_t index = 0;
        // The index moves on only for lines that have an entry: lengths 5, 0 and 7 fill entries[0]
        // and entries[1]. The skip must match the lines ExportEntries leaves out, or notes land on
        // the wrong entry and the index can run past the end.
        for (const ScriptLine& line : lines) {
            if (line.length <= 0)
                continue;
            const MessageNote note = NoteOfMessage(line, script.lines, script.messages, pointers);
            entries[index].canGrow = CanMove(note);
            entries[index++].moveNote = MessageNoteText(note);
        }
    }
    // Through a table the limit counts codes, since one code can spell several letters. The CSV
    // writer takes no unit.
    const LengthUnit unit = context.table ? LengthUnit::Codes : LengthUnit::Characters;
    const std::string language = context.options.Get("--language");
    std::string text;
    if (asTemplate)
        text = WritePoTemplate(entries, CreationDate(), unit);
    else if (format == TranslationFormat::Po)
        text = WritePo(entries, language, unit);
    else if (format == TranslationFormat::Xliff)
        text = WriteXliff(entries, language, unit);
    else
        text = WriteCsv(entries);
    return WriteOutputFile(path, text) ? ExitSuccess : ExitFailure;
}

const Command ExportCommand = {
    "export",
    "every line to translate into a PO, CSV or XLIFF translation file, or a PO template",
    "FILE.po|FILE.pot|FILE.csv|FILE.xlf",
    "Writes one entry per line with something to translate, in script order: its\n"
    "offset (the key), page, line and length limit, the reference text, and the\n"
    "working text where it reads otherwise than the reference (else empty:\n"
    "untranslated), ending in no more spaces than the reference text does (import\n"
    "pads the rest back). Lines of spaces only and lines starting inside the glyph\n"
    "sheet (font pixels) are left out unless --all is given. With --table the\n"
    "working text is read through the table and the PO comment gives the length\n"
    "limit in codes.\n"
    "PO: UTF-8, the offset as msgctxt, the reference as msgid, the working text as\n"
    "msgstr. FILE.pot: a PO template, every msgstr empty, for msginit and\n"
    "msgmerge --update. CSV: UTF-8 with a BOM, CRLF, the columns\n"
    "offset,page,line,max_length,reference,working,working_at_export; a text a\n"
    "spreadsheet would change on opening (007, 1/2, a leading ' or =) starts with an\n"
    "invisible word joiner (U+2060), which import takes off. FILE is replaced whole.\n",
    Options({AllLinesOption,
             {"--format", OptionKind::Value, "FORMAT", "po, pot, csv or xliff (default: from the extension)"},
             {"--language", OptionKind::Value, "CODE", "the PO header's Language (e.g. fr)"}},
            RangeOptions),
    1,
    1,
    RunExport,
};
