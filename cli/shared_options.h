// The options several commands share, each declared once here: the same
// name, argument and help wherever it is taken.
#pragma once

#include "cli/options.h"

// --from OFFSET and --to OFFSET: the range of lines a command takes.
inline constexpr OptionRule RangeOptions[] = {
    {"--from", OptionKind::Offset, "OFFSET", "only lines starting at or after OFFSET"},
    {"--to", OptionKind::Offset, "OFFSET", "only lines starting before OFFSET"},
};

// -o FILE: the result in a file instead of on stdout.
inline constexpr OptionRule OutputOption[] = {
    {"-o", OptionKind::Value, "FILE", "write to FILE (replaced whole) instead of stdout"},
};

// --format: the translation file's format when its extension does not say it.
inline constexpr OptionRule TranslationFormatOption[] = {
    {"--format", OptionKind::Value, "FORMAT", "po, csv or xliff (default: from the extension)"},
};

// --all: the lines that export and diff leave out taken too.
inline constexpr OptionRule AllLinesOption = {"--all", OptionKind::Flag, nullptr,
                                              "every line with characters, spaces and font pixels too"};

// --dry-run: a command that writes the working image checks and reports only.
inline constexpr OptionRule DryRunOption = {"--dry-run", OptionKind::Flag, nullptr, "check and report, write nothing"};

// --free START-END: more free space for a message that moves.
inline constexpr OptionRule FreeSpaceOption = {"--free", OptionKind::Value, "START-END",
                                               "a range to count as free too (hex, END excluded)", nullptr, true};

// --allow-overflow: a message past the project's box a warning, not an error.
inline constexpr OptionRule AllowOverflowOption = {"--allow-overflow", OptionKind::Flag, nullptr,
                                                   "a message past the project's box is a warning, not an error"};
