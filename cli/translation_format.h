// Which translation file format a command reads or writes: --format, else the
// file's extension.
#pragma once

#include "cli/command.h"
#include "translation/translation_entry.h"

#include <string>
#include <string_view>

enum class TranslationFormat { Po, Csv, Xliff };

// The format of `path` for `context`: .po and .pot are PO, .csv CSV, .xlf
// and .xliff XLIFF, in any case, or false with a message in `error`.
bool ChooseFormat(const CommandContext& context, const std::string& path, TranslationFormat* format,
                  std::string* error);

// Whether a PO file is asked for as a template: --format pot, or without
// --format a name ending in .pot, in any case.
bool NamesTemplate(const CommandContext& context, const std::string& path);

// What the reader of `format` makes of `text`.
TranslationFile ReadTranslationFile(TranslationFormat format, std::string_view text);
