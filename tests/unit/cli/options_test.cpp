/*
 * Checks how command line arguments become options, positionals or a refusal. ParseOptions works
 * from a table of rules and either reads all arguments or stops at the first positional, which is
 * how the options before a command's name are taken. ParseCommandArguments starts after that name,
 * picks a subcommand where the command has any, and then checks options and argument count against
 * it. Both fill in results through pointers and leave an error text when they refuse.
 */
#include "cli/options.h"

#include "cli/command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Between them the rules cover a flag with an alias, plain values under a long and a short name,
// an offset that is checked as it is parsed, and a value that may be repeated. The fifth member is
// the alias and the sixth marks the repeatable option.
const std::vector<OptionRule> Rules = {
    {"--ignore-case", OptionKind::Flag, nullptr, "", "-i"},
    {"--in", OptionKind::Value, "IMAGE"},
    {"--from", OptionKind::Offset, "OFFSET"},
    {"--pointer", OptionKind::Value, "AT", "", nullptr, true},
    {"-o", OptionKind::Value, "FILE"},
};

struct Parsed {
    bool ok;
    ParsedOptions options;
    std::string error;
};

// Parses from the first argument to the last. The false means that a positional does not end the
// options, so the position where parsing stopped is not needed and its pointer is null.
Parsed Parse(const std::vector<std::string>& args)
{
    Parsed parsed;
    parsed.ok = ParseOptions(args, 0, Rules, false, &parsed.options, nullptr, &parsed.error);
    return parsed;
}

TEST(OptionsTest, OptionsAreStoredUnderTheirNameWhicheverNameWasGiven)
{
    const struct {
        std::vector<std::string> args;
        // The whole map is compared, so a stray entry fails as well as a missing one. A flag is
        // stored with an empty value, which makes its presence the signal, and an offset stays the
        // text that was typed.
        std::map<std::string, std::string> values;
        std::vector<std::string> positionals;
        const char* why;
    } cases[] = {
        {{"-i"}, {{"--ignore-case", ""}}, {}, "an alias"},
        {{"--ignore-case"}, {{"--ignore-case", ""}}, {}, "the name"},
        {{"--in", "reference"}, {{"--in", "reference"}}, {}, "a value as the next argument"},
        {{"--in=reference"}, {{"--in", "reference"}}, {}, "--name=value"},
        {{"--in="}, {{"--in", ""}}, {}, "an empty value after ="},
        {{"--in", "-i"}, {{"--in", "-i"}}, {}, "a value that looks like an option"},
        {{"-o", "out.txt", "TEXT"}, {{"-o", "out.txt"}}, {"TEXT"}, "a short option's value"},
        {{"--from", "0x94460"}, {{"--from", "0x94460"}}, {}, "an offset 0x-prefixed"},
        {{"--from=0094460"}, {{"--from", "0094460"}}, {}, "an offset as the window prints it"},
        {{"a", "--", "-i", "--in"}, {}, {"a", "-i", "--in"}, "-- makes the rest positional"},
        {{"-", "b"}, {}, {"-", "b"}, "a lone dash is an argument (stdin's name)"},
        {{"-h"}, {{"--help", ""}}, {}, "-h is always known"},
        {{"--in", "a", "--in", "b"}, {{"--in", "b"}}, {}, "the last of a repeated value counts"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const Parsed parsed = Parse(c.args);
        // A refused case ends the test here, with the parser's own error as the message, because
        // its options would mean nothing.
        ASSERT_TRUE(parsed.ok) << parsed.error;
        EXPECT_EQ(parsed.options.values, c.values);
        EXPECT_EQ(parsed.options.positionals, c.positionals);
    }
}

TEST(OptionsTest, ARepeatableOptionKeepsEveryValueInOrder)
{
    // A positional between the two pointers and the two ways of giving a value must not disturb
    // the order: GetAll returns both, Get returns the last, 8C348.
    const Parsed parsed = Parse({"--pointer", "8C344", "x", "--pointer=8C348", "--in", "working"});
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.options.GetAll("--pointer"), (std::vector<std::string>{"8C344", "8C348"}));
    EXPECT_EQ(parsed.options.Get("--pointer"), "8C348");
    // An option that was not given yields the fallback; --to is not even in the rules, and asking
    // for it is no error.
    EXPECT_EQ(parsed.options.Get("--to", "none"), "none");
    EXPECT_EQ(parsed.options.positionals, std::vector<std::string>{"x"});
}

TEST(OptionsTest, EachRefusalNamesTheOptionAndWhy)
{
    const struct {
        std::vector<std::string> args;
        // Only the start of the message, so a case may leave out its explanation. Options are
        // named as typed: -i=yes is refused under -i, although its value would be stored under
        // --ignore-case. Offsets are read as hex, so 94461 is odd, and 100000000 has nine digits
        // and needs more than 32 bits.
        const char* error;
    } cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--bogus=1"}, "unknown option --bogus"},
        {{"--ignore"}, "unknown option --ignore"},  // no abbreviations
        {{"-I"}, "unknown option -I"},
        {{"--in"}, "--in needs a value"},
        {{"x", "-o"}, "-o needs a value"},
        {{"-i=yes"}, "-i takes no value"},
        {{"--ignore-case="}, "--ignore-case takes no value"},
        {{"--from", "94461"}, "--from 94461: an offset must be even (a unit is two bytes)"},
        {{"--from=9446G"}, "--from '9446G': not an offset (hex digits, as the window prints them, or 0x-prefixed)"},
        {{"--from", "-2"}, "--from '-2': not an offset"},
        {{"--from", "100000000"}, "--from '100000000': not an offset"},
        {{"--from", ""}, "--from '': not an offset"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        const Parsed parsed = Parse(c.args);
        EXPECT_FALSE(parsed.ok);
        // rfind with position 0 can match only at the very start, so this asks whether the error
        // begins with the expected text.
        EXPECT_EQ(parsed.error.rfind(c.error, 0), 0u) << parsed.error;
    }
}

TEST(OptionsTest, TheOptionsBeforeTheCommandStopAtItsName)
{
    ParsedOptions global;
    size_t next = 0;
    std::string error;
    // The x is taken as the value of --in and so does not count as the command's name. Parsing
    // stops at "lines", index 3, before --bogus is looked at, which is why an option unknown here
    // is no error.
    ASSERT_TRUE(ParseOptions({"--in", "x", "-i", "lines", "--bogus"}, 0, Rules, true, &global, &next, &error));
    EXPECT_EQ(next, 3u);
    EXPECT_TRUE(global.Has("--ignore-case"));
    EXPECT_TRUE(global.positionals.empty());
}

// A command of two subcommands, as patch and font are.
const Command Tool = {
    "tool",
    "",
    "",
    "",
    {},
    0,
    0,
    nullptr,
    {
        {"tool make", "", "OUT", "", {{"--from", OptionKind::Value, "FILE"}, {"--dry-run", OptionKind::Flag}}, 1, 1,
         nullptr},
        {"tool read", "", "IN [MORE]", "", {{"--all", OptionKind::Flag}}, 1, 2, nullptr},
    },
};
// A command of its own arguments only.
const Command Plain = {"plain", "", "[FILE]", "", {{"--all", OptionKind::Flag}}, 0, 1, nullptr};

TEST(OptionsTest, ACommandLineChoosesTheSubcommandAndChecksItsArguments)
{
    const struct {
        const Command& command;
        std::vector<std::string> args;
        CommandLineResult result;
        // The command whose usage or help applies: the subcommand once its word is recognised,
        // otherwise the command itself, as for "write" or for an option placed before the
        // subcommand.
        const char* chosen;
        // Empty for Run and Help. Help comes before the argument count: "make --help" is accepted
        // with no argument and with two, though make takes exactly one. An option that belongs to
        // the other subcommand is refused with that subcommand's name, while one that neither has
        // is simply unknown.
        const char* error;
    } cases[] = {
        {Tool, {"make", "out.bin", "--from=a"}, CommandLineResult::Run, "tool make", ""},
        {Tool, {"read", "--all", "in.bin", "more.bin"}, CommandLineResult::Run, "tool read", ""},
        {Tool, {"read", "--", "-in.bin"}, CommandLineResult::Run, "tool read", ""},
        {Tool, {}, CommandLineResult::Usage, "tool", "missing subcommand: make or read"},
        {Tool, {"write", "x"}, CommandLineResult::Usage, "tool", "'write' is not a subcommand: make or read"},
        {Tool, {"--all", "read", "x"}, CommandLineResult::Usage, "tool", "'--all' is not a subcommand: make or read"},
        {Tool, {"--help"}, CommandLineResult::Help, "tool", ""},
        {Tool, {"make", "--help"}, CommandLineResult::Help, "tool make", ""},
        {Tool, {"make", "--help", "a", "b"}, CommandLineResult::Help, "tool make", ""},
        {Tool, {"make"}, CommandLineResult::Usage, "tool make", "missing argument"},
        {Tool, {"make", "a", "b"}, CommandLineResult::Usage, "tool make", "unexpected argument 'b'"},
        {Tool, {"read", "a", "b", "c"}, CommandLineResult::Usage, "tool read", "unexpected argument 'c'"},
        {Tool, {"read", "in", "--from", "x"}, CommandLineResult::Usage, "tool read", "--from is an option of tool make"},
        {Tool, {"make", "out", "--all"}, CommandLineResult::Usage, "tool make", "--all is an option of tool read"},
        {Tool, {"make", "out", "--bogus"}, CommandLineResult::Usage, "tool make", "unknown option --bogus"},
        {Tool, {"make", "out", "--from"}, CommandLineResult::Usage, "tool make", "--from needs a value"},
        {Plain, {}, CommandLineResult::Run, "plain", ""},
        {Plain, {"make"}, CommandLineResult::Run, "plain", ""},
        {Plain, {"a", "b"}, CommandLineResult::Usage, "plain", "unexpected argument 'b'"},
        {Plain, {"--from", "x"}, CommandLineResult::Usage, "plain", "unknown option --from"},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const std::string& arg : c.args)
            line += " " + arg;
        SCOPED_TRACE(c.command.name + line);
        // The command's own name comes first, as on the command line.
        std::vector<std::string> args = {"--working", "w.gba", c.command.name};
        // The three leading words take indices 0 to 2, so parsing has to start at 3, the first
        // argument after the command's name.
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Command* chosen = nullptr;
        ParsedOptions options;
        std::string error;
        EXPECT_EQ(ParseCommandArguments(c.command, args, 3, &chosen, &options, &error), c.result);
        // The command must be set for each result, including Usage and Help, and the next line
        // reads through the pointer.
        ASSERT_NE(chosen, nullptr);
        EXPECT_STREQ(chosen->name, c.chosen);
        EXPECT_EQ(error, c.error);
    }
}

TEST(OptionsTest, ASubcommandsArgumentsExcludeItsWord)
{
    const Command* chosen = nullptr;
    ParsedOptions options;
    std::string error;
    // Starting at index 1, the first "read" chooses the subcommand and is used up; the second is
    // an ordinary argument that happens to be the same word. Word() then gives only the last part
    // of the name "tool read".
    ASSERT_EQ(ParseCommandArguments(Tool, {"tool", "read", "read", "--all"}, 1, &chosen, &options, &error),
              CommandLineResult::Run);
    EXPECT_EQ(options.positionals, std::vector<std::string>{"read"});
    EXPECT_TRUE(options.Has("--all"));
    EXPECT_STREQ(chosen->Word(), "read");
}

}  // namespace
