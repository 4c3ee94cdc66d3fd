// export: every line with characters as a PO or CSV translation file.
#include "cli/cli_io.h"
#include "cli/translation_format.h"
#include "editor/translation_export.h"
#include "translation/csv_file.h"
#include "translation/po_file.h"

static int RunExport(const CommandContext& context)
{
    const std::string& path = context.options.positionals[0];
    TranslationFormat format;
    ScriptRange range;
    std::string error;
    if (!ChooseFormat(context, path, &format, &error) || !ResolveRange(context, &range, &error))
        return UsageError(context, error);
    ImageHandle reference, working;
    if (!LoadBothImages(context, &reference, &working))
        return ExitFailure;

    const std::vector<TranslationEntry> entries =
        ExportEntries(*reference, *working, ScriptLines(*reference, range), context.WorkingTable());
    const LengthUnit unit = context.table ? LengthUnit::Codes : LengthUnit::Characters;
    const std::string text = format == TranslationFormat::Po
                                 ? WritePo(entries, context.options.Get("--language"), unit)
                                 : WriteCsv(entries);
    return WriteOutputFile(path, text) ? ExitSuccess : ExitFailure;
}

const Command ExportCommand = {
    "export",
    "every line with characters into a PO or CSV translation file",
    "export FILE.po|FILE.csv [--format po|csv] [--language CODE] [--from OFFSET] [--to OFFSET]",
    "Writes one entry per line with at least one character, in script order: its\n"
    "offset (the key), page, line and length limit, the reference text, and the\n"
    "working text where it reads otherwise than the reference (else empty:\n"
    "untranslated), ending in no more spaces than the reference text does (import\n"
    "pads the rest back). With --table the working text is read through the table\n"
    "and the PO comment gives the length limit in codes.\n"
    "PO: UTF-8, the offset as msgctxt, the reference as msgid, the working text as\n"
    "msgstr. CSV: UTF-8 with a BOM, CRLF, the columns\n"
    "offset,page,line,max_length,reference,working. FILE is replaced whole.\n\n"
    "  --format FORMAT  po or csv (default: from the extension)\n"
    "  --language CODE  the PO header's Language (e.g. fr)\n"
    "  --from OFFSET    only lines starting at or after OFFSET\n"
    "  --to OFFSET      only lines starting before OFFSET\n",
    {{"--format", OptionKind::Value}, {"--language", OptionKind::Value}, {"--from", OptionKind::Offset},
     {"--to", OptionKind::Offset}},
    1,
    1,
    RunExport,
};
