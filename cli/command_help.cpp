#include "cli/command_help.h"

#include "cli/cli_messages.h"

#include <algorithm>
#include <cstdio>

// The width the help keeps to, as a terminal shows it.
constexpr size_t HelpWidth = 79;
// Where an option's help starts in a command's help and in the tool's.
constexpr size_t CommandColumn = 19;
constexpr size_t ToolColumn = 20;

// The shortest name of an option, as the usage gives it: "-i".
static std::string ShortName(const OptionRule& rule)
{
    const std::string name = rule.name;
    return rule.alias != nullptr && std::string(rule.alias).size() < name.size() ? rule.alias : name;
}

static std::string WithArgument(const std::string& name, const OptionRule& rule)
{
    return rule.argument == nullptr ? name : name + " " + rule.argument;
}

// `words` joined with spaces, a line broken before any word that would pass
// the width; each later line starts at column `indent`, with spaces unless
// `spaces` is false (the caller puts them there).
static std::string Wrapped(const std::vector<std::string>& words, size_t startColumn, size_t indent,
                           bool spaces = true)
{
    std::string out;
    size_t column = startColumn;
    for (const std::string& word : words) {
        if (!out.empty() && column + 1 + word.size() > HelpWidth) {
            out += "\n" + std::string(spaces ? indent : 0, ' ');
            column = indent;
        } else if (!out.empty()) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
    }
    return out;
}

static std::vector<std::string> WordsOf(const std::string& text)
{
    std::vector<std::string> words;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = std::min(text.find(' ', at), text.size());
        if (end > at)
            words.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

// One usage line: "find TEXT [-i] [--lines] ...", wrapped under the program's name.
static std::string UsageLine(const Command& command)
{
    std::vector<std::string> words = {command.name};
    if (command.arguments != nullptr && command.arguments[0] != '\0')
        for (const std::string& word : WordsOf(command.arguments))
            words.push_back(word);
    for (const OptionRule& rule : command.options)
        words.push_back("[" + WithArgument(ShortName(rule), rule) + "]" + (rule.repeatable ? "..." : ""));
    const std::string prefix = std::string("usage: ") + ProgramName + " ";
    return Wrapped(words, prefix.size(), prefix.size());
}

std::string UsageOf(const Command& command)
{
    if (command.subcommands.empty())
        return UsageLine(command);
    std::string usage;
    for (const Command& subcommand : command.subcommands)
        usage += (usage.empty() ? "" : std::string("\n       ") + ProgramName + " ") + UsageLine(subcommand);
    return usage;
}

// An option's line: "  -i, --ignore-case  a letter ...", the help from
// `column` on, and `note` as one more line of it.
static std::string OptionLine(const OptionRule& rule, size_t column, const std::string& note = "")
{
    std::string label = "  " + WithArgument(rule.alias != nullptr ? std::string(rule.alias) + ", " + rule.name
                                                                   : std::string(rule.name),
                                            rule);
    label += label.size() + 1 < column ? std::string(column - label.size(), ' ') : "  ";
    std::string help = rule.help;
    if (rule.fallback != nullptr)
        help += std::string(" (default ") + rule.fallback + ")";
    if (rule.repeatable)
        help += "; repeatable";
    if (!note.empty())
        help += "\n" + note;
    // Each later line of the help under the first.
    for (size_t at = 0; (at = help.find('\n', at)) != std::string::npos; at += column + 1)
        help.insert(at + 1, std::string(column, ' '));
    return label + help + "\n";
}

static const OptionRule* FindNamed(const std::vector<OptionRule>& rules, const char* name)
{
    for (const OptionRule& rule : rules)
        if (rule.Named(name))
            return &rule;
    return nullptr;
}

// Whether `rule` of a command is a global option's name with another meaning.
static bool MeansOtherwise(const OptionRule& rule, const OptionRule& global)
{
    return rule.kind != global.kind;
}

// The option lines of `command`, with a note for each that means otherwise
// before the command; none for a range, which such a command refuses there.
static std::string CommandOptionLines(const Command& command, const std::vector<OptionRule>& globals)
{
    std::string out;
    for (const OptionRule& rule : command.options) {
        const OptionRule* global = FindNamed(globals, rule.name);
        const bool note = global != nullptr && MeansOtherwise(rule, *global) && global->kind != OptionKind::Offset;
        out += OptionLine(rule, CommandColumn,
                          note ? "(before the command, " + WithArgument(global->name, *global) + ": " +
                                     global->help + ")"
                               : "");
    }
    return out;
}

std::string CommandHelp(const Command& command, const std::vector<OptionRule>& globals)
{
    std::string out = std::string("usage: ") + ProgramName + " " + UsageOf(command) + "\n";
    if (command.help != nullptr && command.help[0] != '\0')
        out += std::string("\n") + command.help;
    if (!command.options.empty())
        out += "\n" + CommandOptionLines(command, globals);
    for (const Command& subcommand : command.subcommands) {
        if (subcommand.help != nullptr && subcommand.help[0] != '\0')
            out += std::string("\n") + subcommand.help;
        if (!subcommand.options.empty())
            out += "\n" + CommandOptionLines(subcommand, globals);
    }
    return out;
}

// "a and b", "a, b and c"
static std::string Listed(const std::vector<std::string>& items)
{
    std::string out;
    for (size_t i = 0; i < items.size(); ++i)
        out += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    return out;
}

// What the option named as `global` means after the command, where a
// command or subcommand gives it another meaning: "a flag of font export and
// playtest"; empty where none does.
static std::string OtherMeanings(const std::vector<const Command*>& commands, const OptionRule& global)
{
    std::vector<std::pair<std::string, std::vector<std::string>>> meanings; // meaning -> commands
    auto look = [&](const Command& command) {
        const OptionRule* rule = FindNamed(command.options, global.name);
        if (rule == nullptr || !MeansOtherwise(*rule, global))
            return;
        const std::string meaning = rule->kind == OptionKind::Flag ? "a flag" : WithArgument(rule->name, *rule);
        auto found = std::find_if(meanings.begin(), meanings.end(), [&](const auto& m) { return m.first == meaning; });
        if (found == meanings.end())
            found = meanings.insert(meanings.end(), {meaning, {}});
        found->second.push_back(command.name);
    };
    for (const Command* command : commands) {
        look(*command);
        for (const Command& subcommand : command->subcommands)
            look(subcommand);
    }
    std::string text;
    for (const auto& [meaning, names] : meanings)
        text += (text.empty() ? "after the command: " : "; ") + meaning + " of " + Listed(names);
    return text;
}

std::string ToolUsage(const std::vector<OptionRule>& globals)
{
    std::vector<std::string> words = {ProgramName};
    for (const OptionRule& rule : globals)
        if (rule.kind != OptionKind::Flag)
            words.push_back("[" + WithArgument(rule.name, rule) + "]");
    words.push_back("COMMAND [OPTIONS]");
    return "usage: " + Wrapped(words, 7, 20) + "\n";
}

std::string ToolHelp(const std::vector<const Command*>& commands, const std::vector<OptionRule>& globals,
                     const std::string& about)
{
    std::string out = ToolUsage(globals) + "\n" + about + "\nOptions before the command:\n";
    for (const OptionRule& rule : globals) {
        const std::string others = OtherMeanings(commands, rule);
        out += OptionLine(rule, ToolColumn, Wrapped(WordsOf(others), ToolColumn, ToolColumn, false));
    }

    std::vector<std::string> ranged;
    for (const Command* command : commands)
        if (command->TakesRange())
            ranged.push_back(command->name);
    out += "\n" + Wrapped(WordsOf("The range (--from, --to) is for " + Listed(ranged) +
                                  "; any other command refuses it."),
                          0, 0) +
           "\n\nCommands:\n";
    for (const Command* command : commands) {
        char name[16];
        std::snprintf(name, sizeof name, "  %-8s ", command->name);
        out += name + std::string(command->summary) + "\n";
    }
    return out + "\nExit status: 0 success, 1 failure, 2 usage error.\n";
}
