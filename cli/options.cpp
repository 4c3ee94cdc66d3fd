/*
 * Turns an argument list into option values and positionals, checked against the rules a command
 * supplies. ParseOptions walks the arguments once, looks each option up by its exact name and
 * stores what it finds in ParsedOptions, from which Get and GetAll read later. Flags and values
 * share one map, so Has works for both, while only options that carry a value also enter the
 * ordered list. Parsing stops at the first error, and what was stored before it stays in the
 * output.
 */
#include "cli/options.h"

#include "translation/translation_entry.h"

std::string ParsedOptions::Get(const char* name, const std::string& fallback) const
{
    auto found = values.find(name);
    return found == values.end() ? fallback : found->second;
}

// Reads the ordered list, not the map, so repeats survive: -o a -o b gives both here, but only b
// through Get. Flags are not in that list and give an empty result.
std::vector<std::string> ParsedOptions::GetAll(const char* name) const
{
    std::vector<std::string> all;
    for (const auto& [option, value] : given)
        if (option == name)
            all.push_back(value);
    return all;
}

static const OptionRule* FindRule(const std::vector<OptionRule>& rules, const std::string& name)
{
    for (const OptionRule& rule : rules)
        if (name == rule.name)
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
    // Compared with 0 rather than 1 because the remainder of a negative odd number is -1.
    if (offset % 2 != 0) {
        *error = name + " " + value + ": an offset must be even (a unit is two bytes)";
        return false;
    }
    return true;
}

bool ParseOptions(const std::vector<std::string>& args, size_t begin, const std::vector<OptionRule>& rules,
                  bool stopAtPositional, ParsedOptions* out, size_t* next, std::string* error)
{
    bool onlyPositionals = false;
    size_t i = begin;
    for (; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" is too short to be an option and counts as a positional.
        const bool isOption = !onlyPositionals && arg.size() > 1 && arg[0] == '-';
        if (!isOption) {
            if (stopAtPositional)
                break;
            out->positionals.push_back(arg);
            continue;
        }
        if (arg == "--") {
            onlyPositionals = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            out->values["--help"] = "";
            continue;
        }
        const size_t equals = arg.find('=');
        // Without '=', equals is npos and substr takes the whole argument. --from=1A2 splits into
        // --from and 1A2; only the first '=' splits, so a value may hold more of them.
        const std::string name = arg.substr(0, equals);
        const OptionRule* rule = FindRule(rules, name);
        if (rule == nullptr) {
            *error = "unknown option " + name;
            return false;
        }
        if (rule->kind == OptionKind::Flag) {
            if (equals != std::string::npos) {
                *error = name + " takes no value";
                return false;
            }
            out->values[name] = "";
            continue;
        }
        std::string value;
        if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            // Takes the next argument whatever it looks like, even with a leading dash, and moves
            // i past it so the loop does not parse it again.
            value = args[++i];
        } else {
            *error = name + " needs a value";
            return false;
        }
        if (rule->kind == OptionKind::Offset && !CheckOffset(name, value, error))
            return false;
        out->values[name] = value;
        out->given.emplace_back(name, value);
    }
    // Equals args.size() when the loop ran out without stopping at a positional.
    if (next != nullptr)
        *next = i;
    return true;
}
