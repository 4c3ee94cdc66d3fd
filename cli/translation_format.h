// Which translation file format a command reads or writes: --format, else the
// file's extension.
#pragma once

#include "cli/command.h"

#include <string>

enum class TranslationFormat { Po, Csv };

// The format of `path` for `context`, or false with a message in `error`.
bool ChooseFormat(const CommandContext& context, const std::string& path, TranslationFormat* format,
                  std::string* error);

// Whether a PO file is asked for as a template: --format pot, or without
// --format a name ending in .pot, in any case.
bool NamesTemplate(const CommandContext& context, const std::string& path);
