// The console tool's command line: options before the command apply to every
// command, options after it belong to the command.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

enum class OptionKind {
    Flag,   // present or not
    Value,  // takes the next argument (or --name=VALUE)
    Offset, // takes an even image offset in hex, as the window prints it or 0x-prefixed
};

struct OptionRule {
    const char* name; // with its dashes: "--working", "-o"
    OptionKind kind;
};

struct ParsedOptions {
    std::map<std::string, std::string> values; // a flag holds ""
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
