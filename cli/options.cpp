/*
 * Turns command-line arguments into options and positional arguments by matching them against
 * declared rules. ParseOptions and ParseCommandArguments share one parsing loop; the second first
 * picks a subcommand, then uses that one's rules, and checks the number of positional arguments
 * last. Values are stored under a rule's main name, whichever name was typed, so lookups must use
 * the main name.
 */
#include "cli/options.h"

#include "cli/command.h"
#include "translation/translation_entry.h"

bool OptionRule::Named(const std::string& text) const
{
    // The null test has to come first, as a string must not be compared with a null pointer.
    return text == name || (alias != nullptr && text == alias);
}

std::vector<OptionRule> JoinOptions(std::initializer_list<OptionRule> own, std::initializer_list<OptionGroup> groups)
{
    std::vector<OptionRule> all(own.begin(), own.end());
    for (const OptionGroup& group : groups)
        all.insert(all.end(), group.rules, group.rules + group.count);
    return all;
}

// The fallback serves only an option that was not given: one given with an empty value, or a flag,
// yields the empty string.
std::string ParsedOptions::Get(const char* name, const std::string& fallback) const
{
    auto found = values.find(name);
    return found == values.end() ? fallback : found->second;
}

// Finds options that take a value; flags are not recorded in `given`.
std::vector<std::string> ParsedOptions::GetAll(const char* name) const
{
    std::vector<std::string> all;
    for (const auto& [option, value] : given)
        if (option == name)
            all.push_back(value);
    return all;
}

// The result points into `rules`, so it holds only while that vector lives unchanged.
static const OptionRule* FindRule(const std::vector<OptionRule>& rules, const std::string& name)
{
    for (const OptionRule& rule : rules)
        if (rule.Named(name))
            return &rule;
    return nullptr;
}

// Scans start at even offsets only: a unit is two bytes.
static bool CheckOffset(const std::string& name, const std::string& value, std::string* error)
{
    int32_t offset = 0;
    if (!ParseOffset(value, &offset)) {
        *error = name + " '" + value + "': not an offset (hex digits, as the window prints them, or 0x-prefixed)";
        return false;
    }
    // 009A17C passes, 009A17D is refused.
    if (offset % 2 != 0) {
        *error = name + " " + value + ": an offset must be even (a unit is two bytes)";
        return false;
    }
    return true;
}

// A lone "-" and an empty argument count as positional.
static bool IsOption(const std::string& arg)
{
    return arg.size() > 1 && arg[0] == '-';
}

// ParseOptions, naming in `*unknown` the option that no rule has.
static bool ParseOptionsNaming(const std::vector<std::string>& args, size_t begin, const std::vector<OptionRule>& rules,
                               bool stopAtPositional, ParsedOptions* out, size_t* next, std::string* error,
                               std::string* unknown)
{
    bool onlyPositionals = false;
    size_t i = begin;
    for (; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (onlyPositionals || !IsOption(arg)) {
            // Leaves i on this argument, so that `*next` points at it and not past it.
            if (stopAtPositional)
                break;
            out->positionals.push_back(arg);
            continue;
        }
        if (arg == "--") {
            onlyPositionals = true;
            continue;
        }
        // Parsing goes on after a request for help, so a bad option later in the line is still
        // refused.
        if (arg == "--help" || arg == "-h") {
            out->values["--help"] = "";
            continue;
        }
        // Only the first "=" splits: --name=a=b gives the value a=b. Without one, substr takes the
        // whole argument.
        const size_t equals = arg.find('=');
        const std::string given = arg.substr(0, equals);
        const OptionRule* rule = FindRule(rules, given);
        if (rule == nullptr) {
            *unknown = given;
            *error = "unknown option " + given;
            return false;
        }
        if (rule->kind == OptionKind::Flag) {
            if (equals != std::string::npos) {
                *error = given + " takes no value";
                return false;
            }
            out->values[rule->name] = "";
            continue;
        }
        std::string value;
        if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            // Taken whatever it looks like, so a value may begin with a dash.
            value = args[++i];
        } else {
            *error = given + " needs a value";
            return false;
        }
        if (rule->kind == OptionKind::Offset && !CheckOffset(given, value, error))
            return false;
        // A repeated option overwrites its entry here, while the next line keeps every value in
        // order.
        out->values[rule->name] = value;
        out->given.emplace_back(rule->name, value);
    }
    if (next != nullptr)
        *next = i;
    return true;
}

bool ParseOptions(const std::vector<std::string>& args, size_t begin, const std::vector<OptionRule>& rules,
                  bool stopAtPositional, ParsedOptions* out, size_t* next, std::string* error)
{
    std::string unknown;
    return ParseOptionsNaming(args, begin, rules, stopAtPositional, out, next, error, &unknown);
}

// "create, apply or info"
static std::string SubcommandNames(const Command& command)
{
    std::string names;
    for (size_t i = 0; i < command.subcommands.size(); ++i) {
        // Three names join as "a, b or c": a comma before the second, "or" before the last.
        if (i > 0)
            names += i + 1 == command.subcommands.size() ? " or " : ", ";
        names += command.subcommands[i].Word();
    }
    return names;
}

// The subcommand of `command` other than `chosen` that has the option `name`, if any.
static const Command* OwnerOfOption(const Command& command, const Command& chosen, const std::string& name)
{
    // Compares addresses, so `chosen` must be the very element of the list and not a copy.
    for (const Command& other : command.subcommands)
        if (&other != &chosen && FindRule(other.options, name) != nullptr)
            return &other;
    return nullptr;
}

CommandLineResult ParseCommandArguments(const Command& command, const std::vector<std::string>& args, size_t begin,
                                        const Command** chosen, ParsedOptions* out, std::string* error)
{
    *chosen = &command;
    if (!command.subcommands.empty()) {
        // The size is tested first, so args[begin] is read only when it exists. Help asked for
        // here is the command's own, as no subcommand is chosen yet.
        if (begin == args.size() || args[begin] == "--help" || args[begin] == "-h") {
            if (begin < args.size())
                return CommandLineResult::Help;
            *error = "missing subcommand: " + SubcommandNames(command);
            return CommandLineResult::Usage;
        }
        const std::string& word = args[begin];
        for (const Command& subcommand : command.subcommands)
            if (word == subcommand.Word())
                *chosen = &subcommand;
        // Still the command itself, so no subcommand had that word.
        if (*chosen == &command) {
            *error = "'" + word + "' is not a subcommand: " + SubcommandNames(command);
            return CommandLineResult::Usage;
        }
        ++begin;
    }
    const Command& form = **chosen;
    std::string unknown;
    // Does not stop at a positional argument, so options may also follow them.
    if (!ParseOptionsNaming(args, begin, form.options, false, out, nullptr, error, &unknown)) {
        // `unknown` is filled only for an option without a rule; other errors, such as a missing
        // value, keep their message.
        if (const Command* owner = unknown.empty() ? nullptr : OwnerOfOption(command, form, unknown))
            *error = unknown + " is an option of " + owner->name;
        return CommandLineResult::Usage;
    }
    // Comes before the counts, so that asking for help without the needed arguments is no error.
    if (out->Has("--help"))
        return CommandLineResult::Help;
    const size_t count = out->positionals.size();
    if (count < form.minArguments) {
        *error = "missing argument";
        return CommandLineResult::Usage;
    }
    // Names the first argument too many: with at most 2 allowed and 3 given, index 2 is the third.
    if (count > form.maxArguments) {
        *error = "unexpected argument '" + out->positionals[form.maxArguments] + "'";
        return CommandLineResult::Usage;
    }
    return CommandLineResult::Run;
}

