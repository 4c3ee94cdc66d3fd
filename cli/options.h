// The console tool's command line, read against declarations: options before
// the command apply to every command, options after it belong to the command
// (or to its subcommand). The same declarations make the help (command_help.h).
#pragma once

#include <cstddef>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct Command;

enum class OptionKind {
    Flag,   // present or not
    Value,  // takes the next argument (or --name=VALUE)
    Offset, // takes an even image offset in hex, as the window prints it or 0x-prefixed
};

// One option as a command declares it. Constant-initialised, so that the
// shared groups below can be read by any command's table at start-up.
struct OptionRule {
    const char* name;               // with its dashes: "--ignore-case", "-o"; the name it is stored under
    OptionKind kind;
    const char* argument = nullptr; // what the value is, for the help: "FILE", "OFFSET"
    const char* help = "";          // what it does; '\n' starts another line of it
    const char* alias = nullptr;    // another name for it: "-i"
    bool repeatable = false;        // each value kept, in order (ParsedOptions::GetAll)
    const char* fallback = nullptr; // the value taken without it, for the help: "Kestovar.gba"

    bool Named(const std::string& text) const;
};

// A group of options declared together (shared_options.h), as an array.
struct OptionGroup {
    const OptionRule* rules;
    size_t count;
    template <size_t Count>
    constexpr OptionGroup(const OptionRule (&group)[Count]) : rules(group), count(Count)
    {
    }
};

// `own`, then the rules of each group, in the order a command's help lists them.
std::vector<OptionRule> JoinOptions(std::initializer_list<OptionRule> own, std::initializer_list<OptionGroup> groups);

// A command's own options, then the groups it shares: Options({...}, RangeOptions, OutputOption).
template <typename... Groups>
std::vector<OptionRule> Options(std::initializer_list<OptionRule> own, const Groups&... groups)
{
    return JoinOptions(own, {OptionGroup(groups)...});
}

struct ParsedOptions {
    std::map<std::string, std::string> values; // by the option's name (not its alias); a flag holds ""
    std::vector<std::string> positionals;
    // Every value given, in order: an option given more than once keeps
    // each (values holds the last).
    std::vector<std::pair<std::string, std::string>> given;

    bool Has(const char* name) const { return values.count(name) != 0; }
    // The option's value, or `fallback` when it was not given.
    std::string Get(const char* name, const std::string& fallback = std::string()) const;
    // Every value of the option, in the order given.
    std::vector<std::string> GetAll(const char* name) const;
};

// Parses args[begin, end) against `rules`; "--help" and "-h" are always known
// and set "--help". "--" makes every later argument a positional one. With
// `stopAtPositional`, parsing ends at the first positional argument, which is
// not consumed, and `*next` says where it is. Returns false with a message in
// `error` for an unknown option, a missing value or a bad offset.
bool ParseOptions(const std::vector<std::string>& args, size_t begin, const std::vector<OptionRule>& rules,
                  bool stopAtPositional, ParsedOptions* out, size_t* next, std::string* error);

// What a command's arguments (args[begin, end), after its name) came to.
enum class CommandLineResult {
    Run,   // `*chosen` is to run with `*out`
    Help,  // --help was asked for
    Usage, // refused: the message in `error`, `*chosen` the command (or subcommand) whose usage to show
};

// Parses the arguments of `command`: its subcommand first when it has
// subcommands, then that one's options and positional arguments, whose count
// it checks. An option of another subcommand is refused naming the one it
// belongs to.
CommandLineResult ParseCommandArguments(const Command& command, const std::vector<std::string>& args, size_t begin,
                                        const Command** chosen, ParsedOptions* out, std::string* error);
