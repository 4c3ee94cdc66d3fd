/*
 * Turns a format name, from the option or else the path's extension, into the enum value by which
 * ReadTranslationFile picks a parser. Names are lowercased before they are compared. The enum does
 * not keep po and pot apart, so NamesTemplate works out the name again.
 */
#include "cli/translation_format.h"

#include "translation/csv_file.h"
#include "translation/po_file.h"
#include "translation/xliff_file.h"

#include <algorithm>
#include <cctype>

static std::string Lower(std::string text)
{
    // tolower is undefined for negative values other than EOF, so each char goes in as unsigned
    // char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The extension of the file name in `path`, in lower case; "" without one.
static std::string ExtensionOf(const std::string& path)
{
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of("/\\");
    // A dot before the last separator belongs to a directory: in out.v2/strings the dot is at 3
    // and the slash at 6, so there is no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return "";
    return Lower(path.substr(dot + 1));
}

static bool FormatNamed(const std::string& name, TranslationFormat* format)
{
    if (name == "po" || name == "pot")
        *format = TranslationFormat::Po;
    else if (name == "csv")
        *format = TranslationFormat::Csv;
    else if (name == "xlf" || name == "xliff")
        *format = TranslationFormat::Xliff;
    else
        return false;
    return true;
}

bool ChooseFormat(const CommandContext& context, const std::string& path, TranslationFormat* format,
                  std::string* error)
{
    // A bad option value fails here and does not fall back to the extension.
    if (context.options.Has("--format")) {
        const std::string name = Lower(context.options.Get("--format"));
        if (FormatNamed(name, format))
            return true;
        *error = "--format takes po, csv or xliff, not '" + context.options.Get("--format") + "'";
        return false;
    }
    if (FormatNamed(ExtensionOf(path), format))
        return true;
    *error = "cannot tell the format of '" + path + "' by its extension: give --format po, csv or xliff";
    return false;
}

bool NamesTemplate(const CommandContext& context, const std::string& path)
{
    const std::string name =
        context.options.Has("--format") ? Lower(context.options.Get("--format")) : ExtensionOf(path);
    return name == "pot";
}

TranslationFile ReadTranslationFile(TranslationFormat format, std::string_view text)
{
    switch (format) {
    case TranslationFormat::Csv: return ReadCsv(text);
    case TranslationFormat::Xliff: return ReadXliff(text);
    case TranslationFormat::Po: break;
    }
    // Po leaves the switch by break, so this return also serves a value outside the enumerators.
    return ReadPo(text);
}
