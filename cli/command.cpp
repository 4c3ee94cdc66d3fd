/*
 * Answers two questions from a command's declaration: which word selects it, and whether it or a
 * subcommand, searched recursively, takes range offsets.
 */
#include "cli/command.h"

#include <cstring>

const char* Command::Word() const
{
    const char* space = std::strrchr(name, ' ');
    return space == nullptr ? name : space + 1;
}

bool Command::TakesRange() const
{
    for (const OptionRule& rule : options)
        if (rule.kind == OptionKind::Offset)
            return true;
    for (const Command& subcommand : subcommands)
        if (subcommand.TakesRange())
            return true;
    return false;
}
